/*
 * Sorts SDL events by type and passes them to the input as pointer, wheel, key and text calls.
 * Mouse and touch share one last position, which also tells where a wheel turn happens. Going away
 * only sets a flag, and the return clears it and raises the resumed event; a quit is remembered
 * until the owner asks for it.
 */
#include "engine/sdl/EventTranslator.hpp"

#include "engine/Input.hpp"
#include "engine/ScreenSpace.hpp"
#include "engine/sdl/Display.hpp"

namespace ff::engine::sdl {

EventTranslator::EventTranslator(Input& input, Event<>& resumed, Clipboard clipboard)
    : input_(input), resumed_(resumed), clipboard_(std::move(clipboard)) {}

Vec2 EventTranslator::toLayout(float x, float y) {
  return ScreenSpace::fromPixels({x, y}, {Display::kLogicalWidth, Display::kLogicalHeight});
}

void EventTranslator::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: pointer(event); break;
    case SDL_MOUSEWHEEL: {
      // SDL marks mouse events it makes from touches with this id; the fingers are handled by
      // their own events.
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = event.wheel.preciseY;
      // A flipped direction means the system has reversed the values, so negating them gives every
      // mouse the same sign.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0) input_.wheel(pointer_, notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: finger(event); break;
    case SDL_TEXTINPUT: input_.textTyped(event.text.text); break;
    case SDL_KEYDOWN: key(event.key); break;
    case SDL_WINDOWEVENT: window(event.window); break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: away_ = true; break;
    case SDL_APP_DIDENTERFOREGROUND: comeBack(); break;
    default: break;
  }
}

void EventTranslator::pointer(const SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;
    pointer_ = toLayout(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
    input_.pointerMoved(pointer_);
    return;
  }
  const SDL_MouseButtonEvent& button = event.button;
  // Other buttons are ignored completely and do not even move the remembered position.
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
  pointer_ = toLayout(static_cast<float>(button.x), static_cast<float>(button.y));
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    input_.pointerPressed(pointer_);
  } else {
    input_.pointerReleased(pointer_);
  }
}

void EventTranslator::finger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& touch = event.tfinger;
  // Fractions become logical pixels first: a touch at 0.5, 0.5 is pixel 960, 540, the centre of
  // the layout.
  const Vec2 at = toLayout(touch.x * Display::kLogicalWidth, touch.y * Display::kLogicalHeight);
  if (event.type == SDL_FINGERDOWN) {
    if (finger_) return;
    finger_ = touch.fingerId;
    pointer_ = at;
    input_.pointerPressed(at);
    return;
  }
  // A finger that came down while another was held stays ignored after the first one lifts; it
  // must touch down again to become the pointer.
  if (!finger_ || *finger_ != touch.fingerId) return;
  pointer_ = at;
  if (event.type == SDL_FINGERMOTION) {
    input_.pointerMoved(at);
  } else {
    finger_.reset();
    input_.pointerReleased(at);
  }
}

KeyMods EventTranslator::modifiers(Uint16 mod) {
  KeyMods mods = KeyMods::None;
  // The mask holds the left and the right key, so either one counts; the same goes for the other
  // modifiers.
  if ((mod & KMOD_SHIFT) != 0) mods = mods | KeyMods::Shift;
  if ((mod & KMOD_CTRL) != 0) mods = mods | KeyMods::Ctrl;
  if ((mod & KMOD_ALT) != 0) mods = mods | KeyMods::Alt;
  if ((mod & KMOD_GUI) != 0) mods = mods | KeyMods::Gui;
  return mods;
}

std::optional<Key> EventTranslator::engineKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_m: return Key::M;
    // V must stay out of this table: a key found here never reaches the paste branch in key().
    default: return std::nullopt;
  }
}

void EventTranslator::key(const SDL_KeyboardEvent& event) {
  const KeyMods mods = modifiers(event.keysym.mod);
  if (const std::optional<Key> key = engineKey(event.keysym.sym)) {
    // Only erasing repeats while the key is held; a held Enter or F12 acts once.
    if (!event.repeat || *key == Key::Backspace) input_.keyPressed(KeyPress(*key, mods));
    // Returns for an ignored repeat as well, so a mapped key never goes on to the paste check.
    return;
  }
  switch (event.keysym.sym) {
    case SDLK_v:
      // Gui counts like Ctrl here, and the clipboard function may be empty, in which case nothing
      // is pasted.
      if ((event.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 && clipboard_) {
        std::string text = clipboard_();
        // Carriage returns go first so that a Windows line break gives one space: "a\r\nb" is
        // typed as "a b".
        std::erase(text, '\r');
        for (char& c : text) {
          if (c == '\n' || c == '\t') c = ' ';
        }
        if (!text.empty()) input_.textTyped(std::move(text));
      }
      break;
    default: break;
  }
}

void EventTranslator::window(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: away_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED: comeBack(); break;
    default: break;
  }
}

void EventTranslator::comeBack() {
  // One return can bring both a restore and a focus gain; the first clears the flag and the second
  // stops here. A focus gain without a minimise before it does nothing either.
  if (!away_) return;
  away_ = false;
  resumed_.raise();
}

}  // namespace ff::engine::sdl
