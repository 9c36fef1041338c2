#pragma once

#include <string_view>

#include "json/Value.hpp"

// Checking JSON that no field reads: unknown members are stepped over only after their text has
// been checked, so a body that is not JSON anywhere is always an error.
namespace ff::json {

// How deep checkValue() follows nested objects and arrays by default; the value itself is level 1.
inline constexpr int kMaxCheckDepth = 256;

// The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? (only the integer part
// when `integerOnly`).
bool isJsonNumber(std::string_view text, bool integerOnly = false);

// Reads and checks one value of any shape and leaves the iterator after it. Throws DecodeError for
// malformed text, naming the path inside the value, and for values nested below `maxDepth` levels.
void checkValue(Value& v, int maxDepth = kMaxCheckDepth);

namespace detail {

// Checks a scalar token that is not otherwise read: numbers and literals on their text, strings by
// reading them, which checks their escapes.
void checkScalar(Value& v, std::string_view raw);

// The JSON text of any value, checked. Containers are taken whole and checked by reading them again.
std::string_view rawValue(Value& v);

}  // namespace detail
}  // namespace ff::json
