#pragma once

#include <cstdint>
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
bool takeNull(Value& v);
// True when the value is the empty string "" (not consumed).
bool isEmptyString(Value& v);
// Enumerations: the member named by a string, or by its number.
std::int64_t enumNumber(Value& v, bool (*fromName)(std::string_view, std::int64_t&));

void decodeIntSlow(int& out, Value& v, simdjson::error_code error, std::int64_t value);
void decodeFloatSlow(float& out, Value& v, simdjson::error_code error, double value);
void decodeStringSlow(std::string& out, Value& v, simdjson::error_code error);

}  // namespace detail

inline void decodeValue(int& out, Value& v) {
  std::int64_t i = 0;
  auto error = v.get_int64().get(i);
  if (error == simdjson::SUCCESS && i >= INT32_MIN && i <= INT32_MAX) {
    out = static_cast<int>(i);
  } else {
    detail::decodeIntSlow(out, v, error, i);
  }
}

inline void decodeValue(float& out, Value& v) {
  double d = 0;
  auto error = v.get_double().get(d);
  if (error == simdjson::SUCCESS && d >= -3.4028234663852886e38 && d <= 3.4028234663852886e38) {
    out = static_cast<float>(d);
  } else {
    detail::decodeFloatSlow(out, v, error, d);
  }
}

inline void decodeValue(std::string& out, Value& v) {
  std::string_view s;
  auto error = v.get_string().get(s);  // a non-string is left unread (INCORRECT_TYPE)
  if (error == simdjson::SUCCESS) {
    out.assign(s);
  } else {
    detail::decodeStringSlow(out, v, error);
  }
}

}  // namespace ff::json
