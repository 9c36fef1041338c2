/*
 * Turns one JSON value into a C++ number, bool, string, date, raw text or enum number, taking the
 * forms that a strict reader refuses. Where a reader asks simdjson for the exact type first, a
 * refusal leaves the value unread, so the token can still be inspected and a quoted or otherwise
 * odd form tried. The token is taken before a string is read, because the error message quotes it.
 * Numeric fallbacks receive the field's present value and hand it back on null.
 */
#include "json/Scalars.hpp"

#include "json/Validate.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace ff::json {
namespace detail {
namespace {

// A number written in a string: optional blanks around it and an optional '+' are allowed.
std::optional<double> numberInText(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Checked before from_chars, which would also take "inf" or "nan" and would stop quietly after
  // the 12 in "12abc".
  if (!isJsonNumber(text)) return std::nullopt;
  double d = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), d);
  if (result.ec != std::errc() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<std::int64_t> integerInText(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t i = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), i);
  // The whole text must be used up: "12.5" stops at the point and is refused here, which leaves it
  // to numberInText. Leading zeros pass, so "007" gives 7.
  if (result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty()) return i;
  return std::nullopt;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Whole-number conversion of a double: only integral values within [lo, hi].
std::optional<std::int64_t> integral(double d, std::int64_t lo, std::int64_t hi) {
  // Written as a negated equality so that NaN, which equals nothing, is refused too; infinity
  // passes here and fails the range test.
  if (!(d == std::trunc(d))) return std::nullopt;
  // With the 64-bit maximum as hi, the cast to double rounds up to 2^63, so this test alone would
  // let 2^63 through to an undefined cast.
  if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return std::nullopt;
  if (d >= 9223372036854775807.0) return std::nullopt;  // 2^63 itself does not fit
  return static_cast<std::int64_t>(d);
}

// The slow path of whole numbers: integral floats, numeric strings, null (keeps `current`).
std::int64_t integerSlow(Value& v, std::int64_t lo, std::int64_t hi, std::int64_t current, std::string_view what) {
  std::string_view raw = token(v);
  switch (raw.empty() ? '\0' : raw.front()) {
    case 'n':
      if (takeNull(v)) return current;
      break;
    case '"': {
      std::string_view text = readString(v);
      // Integer text is parsed exactly first, since a double cannot hold every integer above 2^53.
      // Only text that fails there goes through a double: "1e3" gives 1000, "12.5" is refused. An
      // integer outside lo..hi goes straight to the error.
      if (auto i = integerInText(text)) {
        if (*i >= lo && *i <= hi) return *i;
      } else if (auto d = numberInText(text)) {
        if (auto i = integral(*d, lo, hi)) return *i;
      }
      break;
    }
    case 't':
    case 'f':
    case '{':
    case '[':
      break;
    default: {
      double d = 0;
      // Reached by numbers such as 12.0, which get_int64 refuses although their value is whole.
      if (isJsonNumber(raw) && v.get_double().get(d) == simdjson::SUCCESS) {
        if (auto i = integral(d, lo, hi)) return *i;
      }
      break;
    }
  }
  failFound(what, raw);
}

double numberSlow(Value& v, double current) {
  std::string_view raw = token(v);
  if (!raw.empty() && raw.front() == 'n' && takeNull(v)) return current;
  if (!raw.empty() && raw.front() == '"') {
    if (auto d = numberInText(readString(v))) return *d;
  }
  failFound("a number", raw);
}

}  // namespace

bool takeNullSlow(Value& v) {
  std::string_view raw = token(v);
  if (raw.empty() || raw.front() != 'n') return false;
  // Another word starting with n, such as "nul", throws here rather than returning false, so
  // callers need not handle it.
  if (raw != "null") failFound("a JSON value", raw);
  return true;  // a scalar left unread is stepped over by the iterator
}

bool isEmptyString(Value& v) {
  std::string_view raw = v.raw_json_token();
  // Two quotes at the start can only be the empty string, because a quote inside a string would
  // follow a backslash.
  return raw.size() >= 2 && raw[0] == '"' && raw[1] == '"';
}

std::int64_t enumNumber(Value& v, bool (*fromName)(std::string_view, std::int64_t&)) {
  std::string_view raw = token(v);
  if (!raw.empty() && raw.front() == '"') {
    std::string_view text = readString(v);
    std::int64_t number = 0;
    // Names are tried before digits. A number, quoted or not, is returned without checking that
    // the enumeration declares it, and a null that gets here is an error.
    if (fromName(text, number)) return number;
    if (auto i = integerInText(text)) return *i;
    failFound("a member of the enumeration", raw);
  }
  std::int64_t i = 0;
  if (v.get_int64().get(i) == simdjson::SUCCESS) return i;
  failFound("a member of the enumeration", raw);
}

void decodeIntSlow(int& out, Value& v) {
  std::int64_t value = 0;
  auto error = v.get_int64().get(value);
  if (error == simdjson::SUCCESS) {
    // Ten-digit integers miss the inline path, so 2147483647 arrives here and is accepted, while
    // 2147483648 throws.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      throw DecodeError(fmt::format("expected a 32-bit integer, found {}", value));
    }
    out = static_cast<int>(value);
    return;
  }
  out = static_cast<int>(integerSlow(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), out,
                                     "a 32-bit integer"));
}

void decodeFloatSlow(float& out, Value& v) {
  double value = 0;
  auto error = v.get_double().get(value);
  double d = error == simdjson::SUCCESS ? value : numberSlow(v, out);
  // Numbers up to halfway past the largest float still round to it: "3.4028235e+38", the shortest
  // text of that float, reads back as itself.
  constexpr double kRoundsToFloatMax = 0x1.ffffffp127;
  // The strict comparison, negated, refuses the halfway point itself and NaN as well.
  if (!(std::fabs(d) < kRoundsToFloatMax)) {
    throw DecodeError(fmt::format("expected a 32-bit float, found {}", d));
  }
  const double largest = static_cast<double>(std::numeric_limits<float>::max());
  // As a double, 3.4028235e38 lies slightly above the largest float; clamping brings it back
  // before the narrowing cast, which is undefined outside the float range.
  out = static_cast<float>(std::clamp(d, -largest, largest));
}

void decodeStringSlow(std::string& out, Value& v) {
  std::string_view s;
  auto error = v.get_string().get(s);  // a non-string is left unread (INCORRECT_TYPE)
  if (error == simdjson::SUCCESS) {
    out.assign(s);
    return;
  }
  // Only a wrong type leads to the lenient path; other errors, such as a bad escape, are reported
  // as they are.
  if (error != simdjson::INCORRECT_TYPE) fail(error);
  std::string_view raw = token(v);
  char first = raw.empty() ? '\0' : raw.front();
  if (first == '{' || first == '[') failFound("a string", raw);
  checkScalar(v, raw);
  if (raw == "null") {
    // Null empties the string, unlike the number and bool readers, which leave the field alone.
    out.clear();
  } else {
    out.assign(raw);  // the text of a number or bool, as written
  }
}

}  // namespace detail

void decodeValue(std::int64_t& out, Value& v) {
  std::int64_t i = 0;
  if (v.get_int64().get(i) == simdjson::SUCCESS) {
    out = i;
    return;
  }
  out = detail::integerSlow(v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), out,
                            "a 64-bit integer");
}

void decodeValue(double& out, Value& v) {
  double d = 0;
  out = v.get_double().get(d) == simdjson::SUCCESS ? d : detail::numberSlow(v, out);
}

void decodeValue(bool& out, Value& v) {
  bool b = false;
  if (v.get_bool().get(b) == simdjson::SUCCESS) {
    out = b;
    return;
  }
  std::string_view raw = token(v);
  char first = raw.empty() ? '\0' : raw.front();
  if (first == 'n' && detail::takeNull(v)) return;
  if (first == '"') {
    std::string_view text = trim(detail::readString(v));
    // Letter case and surrounding blanks are ignored, but the only digits accepted in a string are
    // "1" and "0"; "2" is an error although a bare 2 is true.
    if (detail::equalsNoCase(text, "true") || text == "1") {
      out = true;
      return;
    }
    if (detail::equalsNoCase(text, "false") || text == "0") {
      out = false;
      return;
    }
  } else if (first == '-' || (first >= '0' && first <= '9')) {
    std::int64_t i = 0;
    // Whole numbers only: -1 gives true, while 1.5 fails here and ends in the error.
    if (v.get_int64().get(i) == simdjson::SUCCESS) {
      out = i != 0;
      return;
    }
  }
  detail::failFound("a bool", raw);
}

void decodeValue(DateTime& out, Value& v) {
  std::string_view s;
  if (detail::plainString(v, s)) {
    out.assign(s);
  } else {
    detail::decodeDateTimeSlow(out, v);
  }
}

void detail::decodeDateTimeSlow(DateTime& out, Value& v) {
  std::string_view s;
  auto error = v.get_string().get(s);  // a non-string is left unread (INCORRECT_TYPE)
  if (error == simdjson::SUCCESS) {
    out.assign(s);
    return;
  }
  if (error != simdjson::INCORRECT_TYPE) detail::fail(error);
  std::string_view raw = token(v);
  if (!raw.empty() && raw.front() == '"') {
    out.assign(detail::readString(v));
    return;
  }
  if (raw == "null") {
    // Null resets the date to an empty one instead of keeping the earlier value.
    out = DateTime{};
    return;
  }
  // Anything else is kept as its text: dates never fail a record.
  out.assign(detail::rawValue(v));
}

void decodeValue(RawJson& out, Value& v) { out.json.assign(detail::rawValue(v)); }

void decodeValue(BigInteger& out, Value& v) {
  std::string_view raw = token(v);
  char first = raw.empty() ? '\0' : raw.front();
  if (first == 'n' && detail::takeNull(v)) return;
  if (first == '"') {
    std::string_view text = detail::readString(v);
    if (auto big = BigInteger::parse(text)) {
      out = std::move(*big);
      return;
    }
  } else if (isJsonNumber(raw, true)) {
    // The result is dereferenced untested, so whatever isJsonNumber accepts with this flag must
    // also be readable by BigInteger::parse. Text from a string has no such check before it, hence
    // the test above.
    out = *BigInteger::parse(raw);
    return;
  }
  detail::failFound("an integer", raw);
}

}  // namespace ff::json
