#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace ff::engine::sdl {

// Reads a key as the driver names it: SDL's name of the key ("Escape", "Return", "Tab", "F11",
// "M"; letter case does not matter), after any modifiers joined with "+" ("Alt+Return",
// "Shift+Tab", "Ctrl+V"). The modifiers are Shift, Ctrl (or Control), Alt and Gui (or Super).
class KeyNames {
 public:
  // The key and its modifiers, or nothing with `error` saying what is wrong.
  static std::optional<SDL_Keysym> parse(std::string_view text, std::string& error);
};

}  // namespace ff::engine::sdl
