#pragma once

#include <string>
#include <string_view>

namespace ff::text {

// Which bytes stay as they are, and how the others are written.
enum class PercentStyle {
  // A query value as the game server expects it: a space becomes "+"; every byte below 32 or above
  // 126 and each of @&;:<>=?"'/\!#%+$,{}|^[]` becomes "%" and two lower-case hex digits.
  QueryValue,
  // One path segment: everything but ASCII letters, digits and "-._~" becomes "%" and two upper-case
  // hex digits, so a value holding "/", "?" or "#" cannot reach another endpoint or add a query.
  PathSegment,
};

// Percent-encodes the UTF-8 bytes of `text`, byte by byte.
std::string percentEncode(std::string_view text, PercentStyle style);

}  // namespace ff::text
