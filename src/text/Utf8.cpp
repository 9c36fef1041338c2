/*
 * Checks, cuts and repairs UTF-8 text. decode() holds the rules for a well-formed sequence, and
 * sanitize() relies on it through sequenceLength(). length(), prefix() and dropLast() do not
 * validate: they only tell continuation bytes from the others, so their results are exact code
 * points only for well-formed text.
 */
#include "text/Utf8.hpp"

namespace ff::text {
namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

}  // namespace

// `i` must be below text.size(), since the lead byte is read unchecked. On a return of 0
// `codePoint` is left untouched.
std::size_t Utf8::decode(std::string_view text, std::size_t i, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  // C0 and C1 could only start overlong two-byte forms; F5 to FF would start values past U+10FFFF.
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    value = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    value = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes could be read.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const char next = text[i + k];
    if (!continuation(next)) return 0;
    value = (value << 6) | (static_cast<unsigned char>(next) & 0x3f);
  }
  // The smallest value each length may carry: anything below is an overlong form.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach, and is refused; ED A0
  // 80 gives the surrogate 0xD800 and is refused too.
  if (value < kSmallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  codePoint = value;
  return length;
}

std::string Utf8::sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequenceLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Moving on by one byte gives each bad byte its own U+FFFD and lets the next byte start a
      // sequence.
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::size_t Utf8::length(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if (!continuation(c)) ++count;
  }
  return count;
}

// Cuts where the code point after the last wanted one begins, so the continuation bytes of the
// last one stay with it. A text with no more than `count` code points comes back whole.
std::string_view Utf8::prefix(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!continuation(text[i])) {
      if (seen == count) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

// Steps back over the continuation bytes, then drops the lead byte as well: in the bytes 61 C3 A9
// `end` goes from 3 to 2 and one byte, "a", remains. Empty text stays empty.
std::string_view Utf8::dropLast(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && continuation(text[end - 1])) --end;
  return text.substr(0, end == 0 ? 0 : end - 1);
}

}  // namespace ff::text
