#include "json/Writer.hpp"

#include <charconv>
#include <cmath>

namespace ff::json {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not valid (overlong forms,
// surrogates and code points above U+10FFFF are not valid).
std::size_t utf8Length(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  std::size_t n = 0;
  unsigned cp = 0;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
    return 0;
  }
  return n;
}

}  // namespace

Writer& Writer::beginObject() {
  separate();
  out_.push_back('{');
  return *this;
}

Writer& Writer::endObject() {
  out_.push_back('}');
  return *this;
}

Writer& Writer::beginArray() {
  separate();
  out_.push_back('[');
  return *this;
}

Writer& Writer::endArray() {
  out_.push_back(']');
  return *this;
}

Writer& Writer::key(std::string_view name) {
  string(name);
  out_.push_back(':');
  return *this;
}

Writer& Writer::string(std::string_view text) {
  separate();
  out_.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    // Copy the longest run that needs no escaping in one go.
    std::size_t run = i;
    while (run < text.size()) {
      unsigned char c = static_cast<unsigned char>(text[run]);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++run;
    }
    out_.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) break;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      std::size_t n = utf8Length(text, i);
      if (n == 0) {
        out_.append("\xEF\xBF\xBD");  // U+FFFD for a byte that starts no valid sequence
        i += 1;
      } else {
        out_.append(text.data() + i, n);
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out_.append("\\\""); break;
      case '\\': out_.append("\\\\"); break;
      case '\b': out_.append("\\b"); break;
      case '\f': out_.append("\\f"); break;
      case '\n': out_.append("\\n"); break;
      case '\r': out_.append("\\r"); break;
      case '\t': out_.append("\\t"); break;
      default:
        out_.append("\\u00");
        out_.push_back(kHex[c >> 4]);
        out_.push_back(kHex[c & 0xF]);
    }
    ++i;
  }
  out_.push_back('"');
  return *this;
}

namespace {

// The shortest decimal text of a number (for floats: the shortest that reads back as the same value).
template <class N>
void appendNumber(std::string& out, N value) {
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, static_cast<std::size_t>(result.ptr - buf));
}

}  // namespace

Writer& Writer::signedNumber(std::int64_t value) {
  separate();
  appendNumber(out_, value);
  return *this;
}

Writer& Writer::unsignedNumber(std::uint64_t value) {
  separate();
  appendNumber(out_, value);
  return *this;
}

Writer& Writer::number(float value) {
  if (!std::isfinite(value)) return null();
  separate();
  appendNumber(out_, value);
  return *this;
}

Writer& Writer::number(double value) {
  if (!std::isfinite(value)) return null();
  separate();
  appendNumber(out_, value);
  return *this;
}

Writer& Writer::boolean(bool value) {
  separate();
  out_.append(value ? "true" : "false");
  return *this;
}

Writer& Writer::null() {
  separate();
  out_.append("null");
  return *this;
}

Writer& Writer::integerText(std::string_view digits) {
  std::string_view body = digits.substr(!digits.empty() && digits.front() == '-' ? 1 : 0);
  bool ok = !body.empty() && (body.size() == 1 || body.front() != '0');
  for (char c : body) ok = ok && c >= '0' && c <= '9';
  separate();
  out_.append(ok ? digits : std::string_view("0"));
  return *this;
}

Writer& Writer::raw(std::string_view json) {
  if (json.empty()) return null();
  separate();
  out_.append(json);
  return *this;
}

}  // namespace ff::json
