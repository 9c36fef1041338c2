#pragma once

#include "engine/Event.hpp"
#include "engine/Geometry.hpp"
#include "engine/KeyPress.hpp"

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

namespace ff::engine {
class Input;
}

namespace ff::engine::sdl {

// Turns SDL events into the engine's input. Mouse and touch are one pointer: the mouse as it
// is, and the first finger down (further fingers are ignored until it lifts; the mouse events
// SDL makes up from touches are skipped, so a tap is not delivered twice). Coordinates arrive in
// the renderer's 1920 × 1080 logical pixels (SDL maps them through the letterbox), fingers as
// fractions of it. Typed text goes to the focused field; the keys of KeyMap go to the input with
// their modifiers (only Backspace repeats while held); Ctrl+V pastes the clipboard as typed text
// (line breaks read as spaces: fields are one line).
// Closing the window asks to quit; coming back after being minimised (or sent to the background)
// raises the application-resumed event once.
class EventTranslator {
 public:
  using Clipboard = std::function<std::string()>;
  EventTranslator(Input& input, Event<>& resumed, Clipboard clipboard);

  void handle(const SDL_Event& event);
  bool quitRequested() const { return quit_; }

  // Logical pixels (origin top left, y down) to layout units (origin at the centre, y up).
  static Vec2 toLayout(float x, float y);
  // The engine's key for an SDL key, nothing for a key the game gives no meaning; the held modifiers.
  static std::optional<Key> engineKey(SDL_Keycode sym);
  static KeyMods modifiers(Uint16 mod);

 private:
  void pointer(const SDL_Event& event);
  void finger(const SDL_Event& event);
  void key(const SDL_KeyboardEvent& event);
  void window(const SDL_WindowEvent& event);
  void comeBack();

  Input& input_;
  Event<>& resumed_;
  Clipboard clipboard_;
  std::optional<SDL_FingerID> finger_;
  Vec2 pointer_;
  bool away_ = false;
  bool quit_ = false;
};

}  // namespace ff::engine::sdl
