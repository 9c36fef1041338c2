#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "models/WireTypes.hpp"
#include "json/Value.hpp"

// The readers of single values, lenient as a forgiving reader of server data should be:
//
//   int, int64      a JSON integer, an integral float (12.0) or a numeric string ("12"); anything else,
//                   and values out of range, is a DecodeError
//   float, double   a number or a numeric string (a float beyond the 32-bit range is an error)
//   bool            true/false, an integer (non-zero is true) or "true"/"false"/"1"/"0"
//   std::string     a string, or the text of a number or bool
//   DateTime        ISO 8601 text is parsed; any other value is kept as text, never an error
//   RawJson         the member's JSON text, undecoded
//   BigInteger      a JSON integer of any size or a numeric string
//
// A JSON null keeps the field's value. Each reader reads one value and leaves the iterator after it.
// The common cases (a JSON integer, number or string) are read inline; everything else in Scalars.cpp.
namespace ff::json {

inline void decodeValue(int& out, Value& v);
void decodeValue(std::int64_t& out, Value& v);
inline void decodeValue(float& out, Value& v);
void decodeValue(double& out, Value& v);
void decodeValue(bool& out, Value& v);
inline void decodeValue(std::string& out, Value& v);
void decodeValue(DateTime& out, Value& v);
void decodeValue(RawJson& out, Value& v);
void decodeValue(BigInteger& out, Value& v);

namespace detail {

// True (and the null consumed) when the value is JSON null.
bool takeNullSlow(Value& v);
inline bool takeNull(Value& v) {
  std::string_view raw = v.raw_json_token();
  return !raw.empty() && raw.front() == 'n' && takeNullSlow(v);
}
// True when the value is the empty string "" (not consumed).
bool isEmptyString(Value& v);
// Enumerations: the member named by a string, or by its number.
std::int64_t enumNumber(Value& v, bool (*fromName)(std::string_view, std::int64_t&));

// Everything but the plain forms below, out of line (also for the link-time optimizer): simdjson's own
// readers inlined here would make every field's call save and restore registers for paths that real
// replies never take.
[[gnu::noinline]] void decodeIntSlow(int& out, Value& v);
[[gnu::noinline]] void decodeFloatSlow(float& out, Value& v);
[[gnu::noinline]] void decodeStringSlow(std::string& out, Value& v);
[[gnu::noinline]] void decodeDateTimeSlow(DateTime& out, Value& v);

// The plain forms that real replies send are read straight from the value's token, which runs from
// the value's first byte to the next structural character (so a scalar's text, then any blanks). The
// value is then left unread, and the iterator steps over it. Anything else returns false and goes
// through simdjson and the lenient readers, exactly as before.

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// True when any of the `n` bytes at `p` is a backslash, eight at a time. Reads up to seven bytes past
// them, which for a string inside a document stays within the document's padding.
inline bool hasBackslash(const char* p, std::size_t n) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  for (std::size_t i = 0; i < n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>('\\'));
    // High bit set in each byte of `word` that is a backslash; a borrow can also mark a byte above a
    // real one, so a marked byte within the n always means a backslash within them.
    std::uint64_t found = (x - kOnes) & ~x & kHighs;
    if (n - i < 8) found &= (std::uint64_t{1} << ((n - i) * 8)) - 1;  // little-endian: the first bytes
    if (found != 0) return true;
  }
  return false;
}

// A string without escapes: its characters as they stand in the text (the document's UTF-8 and
// control characters were checked when it was indexed).
inline bool plainString(Value& v, std::string_view& out) {
  std::string_view raw = v.raw_json_token();
  if (raw.size() < 2 || raw.front() != '"') return false;
  std::size_t close = raw.size() - 1;
  while (close != 0 && raw[close] != '"') --close;  // blanks after the closing quote
  if (close == 0) return false;
  const char* body = raw.data() + 1;
  std::size_t length = close - 1;
  if (hasBackslash(body, length)) return false;
  out = std::string_view(body, length);
  return true;
}

// A JSON integer of at most `maxDigits` digits (so it cannot overflow): -?(0|[1-9][0-9]*).
inline bool plainInteger(std::string_view raw, int maxDigits, std::int64_t& out) {
  const char* p = raw.data();
  const char* end = p + raw.size();
  while (end != p && isBlank(end[-1])) --end;
  bool negative = p != end && *p == '-';
  p += negative;
  std::ptrdiff_t digits = end - p;
  if (digits < 1 || digits > maxDigits || (*p == '0' && digits > 1)) return false;
  std::int64_t value = 0;
  for (; p != end; ++p) {
    unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (d > 9) return false;
    value = value * 10 + d;
  }
  out = negative ? -value : value;
  return true;
}

// A JSON number without exponent and with at most 15 digits: -?(0|[1-9][0-9]*)(\.[0-9]+)?. Its digits
// as a whole number and the power of ten below it are both exact doubles, so their quotient is the
// correctly rounded value, the same one simdjson gives.
inline bool plainNumber(std::string_view raw, double& out) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = raw.data();
  const char* end = p + raw.size();
  while (end != p && isBlank(end[-1])) --end;
  bool negative = p != end && *p == '-';
  p += negative;
  if (p == end || (*p == '0' && p + 1 != end && p[1] != '.')) return false;
  std::int64_t mantissa = 0;
  int digits = 0, fraction = -1;  // fraction: digits after the point, -1 before it
  for (; p != end; ++p) {
    unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (d <= 9) {
      if (++digits > 15) return false;
      mantissa = mantissa * 10 + d;
      if (fraction >= 0) ++fraction;
    } else if (*p == '.' && fraction < 0 && digits > 0) {
      fraction = 0;
    } else {
      return false;
    }
  }
  if (digits == 0 || fraction == 0) return false;
  double value = static_cast<double>(mantissa);
  if (fraction > 0) value /= kPow10[fraction];
  out = negative ? -value : value;
  return true;
}

}  // namespace detail

inline void decodeValue(int& out, Value& v) {
  std::int64_t i = 0;
  if (detail::plainInteger(v.raw_json_token(), 9, i)) {
    out = static_cast<int>(i);
  } else {
    detail::decodeIntSlow(out, v);
  }
}

inline void decodeValue(float& out, Value& v) {
  double d = 0;
  if (detail::plainNumber(v.raw_json_token(), d)) {  // 15 digits: always within the float range
    out = static_cast<float>(d);
  } else {
    detail::decodeFloatSlow(out, v);
  }
}

inline void decodeValue(std::string& out, Value& v) {
  std::string_view s;
  if (detail::plainString(v, s)) {
    out.clear();  // then an append, which is lighter than assign's general replace
    out.append(s.data(), s.size());
  } else {
    detail::decodeStringSlow(out, v);
  }
}

}  // namespace ff::json
