#pragma once

#include <cstdint>

namespace ff::engine {

// The keys the game gives a meaning to (see KeyMap); a backend drops every other key.
enum class Key { Backspace, Enter, Escape, Tab, F11, F12, M };

// The modifier keys held with a key, as bit flags (left and right count the same).
enum class KeyMods : std::uint8_t { None = 0, Shift = 1, Ctrl = 2, Alt = 4, Gui = 8 };

constexpr KeyMods operator|(KeyMods a, KeyMods b) {
  return static_cast<KeyMods>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

// One key pressed, with the modifiers held at the time. A plain Key converts: Key::Enter is Enter
// pressed alone.
struct KeyPress {
  KeyPress(Key pressed, KeyMods held = KeyMods::None) : key(pressed), mods(held) {}
  Key key;
  KeyMods mods;
  bool operator==(const KeyPress&) const = default;
};

}  // namespace ff::engine
