/*
 * Tells UTF-8 lead bytes from continuation bytes to check, clean, count and cut text. Only the
 * sanitizer goes through the strict sequence check; counting and cutting just skip continuation
 * bytes, so their results are right only for well-formed text. The cutting functions return views
 * into the caller's text, which must outlive them.
 */
#include "engine/Utf8.hpp"


namespace ff::engine {
namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

}  // namespace

std::size_t Utf8::sequenceLength(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) return 1;
  // 0x80 to 0xbf cannot start a sequence, and 0xc0 and 0xc1 could only start overlong forms, so
  // all of them give 0.
  const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
  if (length == 0 || c > 0xf4 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (!continuation(text[i + k])) return 0;
  }
  const auto c1 = static_cast<unsigned char>(text[i + 1]);
  if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 >= 0xa0) || (c == 0xf0 && c1 < 0x90) ||
      (c == 0xf4 && c1 >= 0x90)) {
    return 0;
  }
  return length;
}

std::string Utf8::sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequenceLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Skipping a single byte keeps what follows a broken sequence: E2 41 becomes U+FFFD and then
      // "A".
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

std::string_view Utf8::dropLast(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && continuation(text[end - 1])) --end;
  return text.substr(0, end == 0 ? 0 : end - 1);
}

}  // namespace ff::engine
