/*
 * Feeds hand-made SDL events to a headless platform and checks what the widgets and the engine
 * make of them: clicks, typing, drags, wheel steps, minimising and quitting. Pushed events have no
 * effect until the next runFrame(), which handles those waiting in the order they were pushed. A
 * test therefore queues a whole gesture, runs one frame and then looks at the widgets. The helpers
 * take layout coordinates and convert them to what the SDL event type carries.
 */
#include "SdlFixture.hpp"
#include "engine/Button.hpp"
#include "engine/Dropdown.hpp"
#include "engine/InputField.hpp"
#include "engine/Scene.hpp"
#include "engine/ScrollList.hpp"
#include "engine/Slider.hpp"
#include "engine/sdl/Platform.hpp"

#include <gtest/gtest.h>

namespace ff::engine {
namespace {

// Synthetic SDL events pushed into SDL's own queue, picked up by the platform's input hook in the
// next frame, exactly as a window's events would be. Coordinates are the 1920 × 1080 picture's
// pixels (origin top left); the layout's origin is its centre.
class InputMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.scenes().loadNow("RenderScene"));
    engine_.runFrame();
    // Points into the active scene, so it is valid as long as RenderScene stays loaded.
    row0_ = engine_.activeScene()->find("List/Row")->getComponent<Button>();
    row0_->addListener([this] { ++rowClicks_; });
  }
  // SDL copies the event into its queue, so the address of a parameter is good enough. It returns
  // 1 on success, 0 if a filter dropped the event and a negative value on error. A failed ASSERT
  // leaves this helper, not the calling test.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  // Shifts the origin to the top left and flips y: (-600, -350) becomes pixel (360, 890). The
  // argument which is the mouse's id; SDL_TOUCH_MOUSEID marks a mouse event made up from a touch.
  static SDL_Event button(Uint32 type, float x, float y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = static_cast<Sint32>(x + 960);
    e.button.y = static_cast<Sint32>(540 - y);
    return e;
  }
  static SDL_Event motion(float x, float y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = static_cast<Sint32>(x + 960);
    e.motion.y = static_cast<Sint32>(540 - y);
    return e;
  }
  // Finger positions are fractions of the window, not pixels: (-600, -350) becomes 360 / 1920 =
  // 0.1875 and 890 / 1080, about 0.824.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = (x + 960) / 1920;
    e.tfinger.y = (540 - y) / 1080;
    return e;
  }
  static SDL_Event key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
  }
  static SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  // Press and release arrive in the same frame and must still count as a click.
  void click(float x, float y) {
    push(button(SDL_MOUSEBUTTONDOWN, x, y));
    push(button(SDL_MOUSEBUTTONUP, x, y));
    engine_.runFrame();
  }
  template <class T>
  T& widget(std::string_view path) {
    // Dereferenced unchecked: the path must exist and the object must have a T.
    return *engine_.activeScene()->find(path)->getComponent<T>();
  }

  testing::TempAssets assets_;
  Engine engine_{assets_.options()};
  Platform platform_{engine_, {.headless = true, .mute = true}};
  Button* row0_ = nullptr;
  int rowClicks_ = 0;
};

TEST_F(InputMappingTest, MouseAndTouchAreOnePointerWithoutDoubleTaps) {
  click(-600, -350);
  EXPECT_EQ(rowClicks_, 1) << "mouse click";
  // A touch, with the mouse events SDL makes up from it: the tap counts once.
  push(finger(SDL_FINGERDOWN, 7, -600, -350));
  push(button(SDL_MOUSEBUTTONDOWN, -600, -350, SDL_TOUCH_MOUSEID));
  push(finger(SDL_FINGERDOWN, 8, 600, -150));  // a second finger is ignored
  // Lifting the second finger must not end the first one's tap, which is still held down here.
  push(finger(SDL_FINGERUP, 8, 600, -150));
  push(finger(SDL_FINGERUP, 7, -600, -350));
  push(button(SDL_MOUSEBUTTONUP, -600, -350, SDL_TOUCH_MOUSEID));
  engine_.runFrame();
  EXPECT_EQ(rowClicks_, 2) << "finger tap";
  EXPECT_FLOAT_EQ(widget<Slider>("Volume").value(), 0.5f) << "the second finger did not press the slider";
  // The right mouse button is not the pointer.
  SDL_Event right = button(SDL_MOUSEBUTTONDOWN, -600, -350);
  // One event serves for press and release; only its type is changed in between.
  right.button.button = SDL_BUTTON_RIGHT;
  push(right);
  right.type = SDL_MOUSEBUTTONUP;
  push(right);
  engine_.runFrame();
  EXPECT_EQ(rowClicks_, 2);
}

TEST_F(InputMappingTest, KeyboardTextBackspaceAndEscapeGoToTheFocusedField) {
  auto& name = widget<InputField>("NameField");
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "\xC3\xA9!");  // "é!"
  push(typed);
  engine_.runFrame();
  EXPECT_EQ(name.text(), "Ada") << "nothing focused yet";
  click(-600, -150);
  EXPECT_TRUE(name.isFocused());
  push(typed);
  // Handled after the typed text in the same frame: "Ada" becomes "Adaé!", then the backspace
  // takes the "!" and leaves the two-byte "é" whole.
  push(key(SDLK_BACKSPACE));
  engine_.runFrame();
  EXPECT_EQ(name.text(), "Ada\xC3\xA9");
  push(key(SDLK_v, KMOD_LCTRL));  // headless: no clipboard, so nothing is pasted and nothing breaks
  // Comes before the text on purpose: Escape drops the focus first, so the characters that follow
  // in the same frame find no field.
  push(key(SDLK_ESCAPE));
  push(typed);
  engine_.runFrame();
  EXPECT_FALSE(name.isFocused());
  EXPECT_EQ(name.text(), "Ada\xC3\xA9");
}

TEST_F(InputMappingTest, SlidersFollowTheDragListsScrollByDragAndWheelDropdownsOpenAndChoose) {
  auto& volume = widget<Slider>("Volume");
  push(button(SDL_MOUSEBUTTONDOWN, 600 - 100, -150));
  push(motion(600 + 300, -150));  // past the end: clamped
  push(button(SDL_MOUSEBUTTONUP, 600 + 300, -150));
  engine_.runFrame();
  EXPECT_FLOAT_EQ(volume.value(), 1.0f);

  auto& list = widget<ScrollList>("List");
  push(button(SDL_MOUSEBUTTONDOWN, -600, -450));
  push(motion(-600, -445));  // within the threshold: still a tap
  // The scroll equals the full distance from the press, -450 to -390 = 60; the 5 units spent
  // inside the threshold are not lost.
  push(motion(-600, -390));  // 60 units up: the content follows
  push(button(SDL_MOUSEBUTTONUP, -600, -390));
  engine_.runFrame();
  EXPECT_FLOAT_EQ(list.scroll(), 60);
  EXPECT_EQ(rowClicks_, 0) << "a drag is not a tap";
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.preciseY = -1;
  // The wheel event is given no position, so the pointer is first moved over the list.
  push(motion(-600, -400));
  push(wheel);
  engine_.runFrame();
  EXPECT_FLOAT_EQ(list.scroll(), 120) << "wheel towards the player scrolls down";
  // The whole-number y stays at -1 while preciseY turns to 5, so scrolling up shows that preciseY
  // decides. One step was 60 units; five would be 300, more than the 120 there are, and the list
  // stops at 0.
  wheel.wheel.preciseY = 5;
  push(wheel);
  engine_.runFrame();
  EXPECT_FLOAT_EQ(list.scroll(), 0) << "and back, not past the top";

  auto& quality = widget<Dropdown>("Quality");
  click(0, -400);
  EXPECT_TRUE(quality.isOpen());
  click(0, -220);  // the third row of the list opened upwards: "High"
  EXPECT_FALSE(quality.isOpen());
  EXPECT_EQ(quality.value(), 2);
  click(0, -400);
  click(-600, -350);  // a press elsewhere closes the list and does nothing else
  EXPECT_FALSE(quality.isOpen());
  EXPECT_EQ(quality.value(), 2);
  EXPECT_EQ(rowClicks_, 1) << "the press that closed the list still reached the row";
}

TEST_F(InputMappingTest, ComingBackFromMinimisedRaisesResumedOnceAndClosingAsksToQuit) {
  int resumed = 0;
  // The subscription is tied to this object. Being declared after the counter, it is destroyed
  // before the counter that the callback writes to.
  reactive::Lifetime lifetime;
  engine_.applicationResumed().subscribe(lifetime, [&] { ++resumed; });
  push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  engine_.runFrame();
  EXPECT_EQ(resumed, 0) << "focus without having been away";
  push(window(SDL_WINDOWEVENT_MINIMIZED));
  push(window(SDL_WINDOWEVENT_RESTORED));
  // Restoring and gaining focus both tell of the return, yet the two together may raise the signal
  // just once.
  push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  engine_.runFrame();
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(platform_.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Quitting is a request: the flag is set, and the engine still finishes its frame.
  push(quit);
  engine_.runFrame();
  EXPECT_TRUE(platform_.quitRequested());
}

}  // namespace
}  // namespace ff::engine
