#pragma once

#include <charconv>
#include <string>

namespace ff::screens {

// A real number as the game shows it: the shortest decimal text that reads back as the same
// 32-bit float, "." as the separator, no grouping (1234.5, 10, 2.5).
inline std::string realText(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace ff::screens
