/*
 * Converts text to an integer without checking that it lies between 1 and 6.
 */
#include "widgets/RollingDie.hpp"

#include <charconv>

namespace ff {

std::optional<int> RollingDie::parseFace(std::string_view number) {
  int face = 0;
  const char* end = number.data() + number.size();
  const auto [rest, error] = std::from_chars(number.data(), end, face);
  // Text such as "4a" yields 4 but stops short of the end, so it is refused.
  if (error != std::errc() || rest != end) return std::nullopt;
  return face;
}

}  // namespace ff
