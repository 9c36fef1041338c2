/*
 * Turns colour text into four reals from 0 to 1. Hex digits and the name table both lead to one
 * packed number, red in the top byte and alpha in the lowest, which a single helper splits into
 * channels.
 */
#include "engine/Color.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace ff::engine {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour names rich text accepts, with their usual values.
constexpr std::array<std::pair<std::string_view, unsigned>, 17> kNames{{
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},  {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},
    {"green", 0x008000ff},   {"grey", 0x808080ff},   {"lightblue", 0xadd8e6ff},
    {"lime", 0x00ff00ff},    {"magenta", 0xff00ffff}, {"orange", 0xffa500ff},
    {"purple", 0x800080ff},  {"red", 0xff0000ff},    {"silver", 0xc0c0c0ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
}};

Color fromRgba(unsigned rgba) {
  return Color{((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f,
               ((rgba >> 8) & 0xff) / 255.0f, (rgba & 0xff) / 255.0f};
}

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
  if (!text.empty() && text.front() == '#') {
    const std::string_view digits = text.substr(1);
    // Eight digits at most, so the value built below fits in 32 bits.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
      const int d = hexDigit(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(d);
    }
    // Six digits carry no alpha, so an opaque one is appended: "#ff8000" reads as 0xff8000 and
    // becomes 0xff8000ff.
    if (digits.size() == 6) value = (value << 8) | 0xff;
    return fromRgba(value);
  }
  for (const auto& [name, rgba] : kNames) {
    if (name.size() != text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      // Only the input is lowered, so the names in the table must be lower case. The cast matters
      // because std::tolower is undefined for negative char values.
      same = std::tolower(static_cast<unsigned char>(text[i])) == name[i];
    }
    if (same) return fromRgba(rgba);
  }
  return std::nullopt;
}

}  // namespace ff::engine
