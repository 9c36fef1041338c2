#pragma once

#include <optional>
#include <string_view>

namespace ff::engine {

// A colour as four reals from 0 to 1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  bool operator==(const Color&) const = default;

  // "#RRGGBB", "#RRGGBBAA" or one of the rich-text colour names ("red", "white", ...);
  // nothing for anything else.
  static std::optional<Color> parse(std::string_view text);
};

}  // namespace ff::engine
