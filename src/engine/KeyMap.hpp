#pragma once

#include "engine/KeyPress.hpp"

#include <optional>

namespace ff::engine {

// What a key does, whatever the screen.
enum class KeyCommand {
  ToggleFullscreen,  // F11, Alt+Enter
  SaveScreenshot,    // F12
  ToggleMute,        // M, unless an input field has focus (then it is a letter)
  FocusNext,         // Tab
  FocusPrevious,     // Shift+Tab
  Submit,            // Enter: the main button of the frontmost panel or screen that has one
  Back,              // Escape: closes the frontmost panel as a tap on its backdrop would
  Erase,             // Backspace: the last character of the focused field
};

// The key table of the desktop client. A press matches an entry only with exactly the entry's
// modifiers, so Ctrl+M or Ctrl+Tab mean nothing and Alt+Enter is not Enter.
class KeyMap {
 public:
  static std::optional<KeyCommand> commandFor(const KeyPress& press);
};

}  // namespace ff::engine
