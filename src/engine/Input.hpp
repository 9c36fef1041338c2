#pragma once

#include "engine/Event.hpp"
#include "engine/Geometry.hpp"
#include "engine/Handle.hpp"
#include "engine/KeyMap.hpp"
#include "engine/KeyPress.hpp"
#include "engine/KeyTargets.hpp"

#include <string>
#include <vector>

namespace ff::engine {

class Dropdown;
class GameObject;
class InputField;
class SceneManager;
class ScrollList;

// Pointer and keyboard input. A backend (or the driver) queues what happened; the frame's input
// phase delivers it. The pointer hits the frontmost object under it that takes clicks (an image
// with takesClicks, or a widget that takes input), front to back in drawing order, skipping
// subtrees whose canvas group lets clicks through; that object alone gets the events, so a panel
// body ("…_BG") stops taps from reaching the backdrop behind it. Enter and leave follow the
// pointer, down goes to the object under it, up to the object that got the down, and a click
// when down and up both land on the same object. Pressing an input field focuses it; typed text
// goes to the focused field.
//
// Held down, the pointer drags: a slider follows it, and once it has moved more than
// kDragThreshold units a scroll list under the press scrolls with it (that press then makes no
// click, so dragging a list does not tap its rows). The wheel scrolls the frontmost list under the
// pointer. An open dropdown list takes the next press: an option chooses, anywhere else closes.
//
// Keys mean what KeyMap says. Input carries out the commands about the screen itself: Backspace
// erases in the focused field; Tab and Shift+Tab move the focus through the visible input fields
// in drawing order (round); Enter and Escape tap the object the frontmost bound layer gives
// (KeyTargets), Escape first closing an open dropdown list and, with no layer, only taking the
// focus away, Enter with no layer ending the edit of the focused field. The other commands
// (fullscreen, screenshot, mute) go to whoever listens to commands(): the platform. M is a letter
// while an input field has focus, so it mutes nothing then.
class Input {
 public:
  explicit Input(SceneManager& scenes);

  void pointerMoved(Vec2 position);
  void pointerPressed(Vec2 position);
  void pointerReleased(Vec2 position);
  void textTyped(std::string text);
  void keyPressed(KeyPress press);
  // Wheel notches at `position`: positive moves the content down (towards its top).
  void wheel(Vec2 position, float notches);
  // Enter, down, up, click and leave on `object` itself, wherever it is on screen.
  void tap(GameObject& object);

  // Delivers everything queued (the frame's input phase).
  void dispatch();

  // True while something is queued for the next input phase.
  bool pending() const { return !queue_.empty(); }

  // Raised during the input phase for the commands that are not about the screen.
  Event<KeyCommand>& commands() { return commands_; }
  KeyTargets& keyTargets() { return keyTargets_; }

  GameObject* hitTest(Vec2 position) const;
  InputField* focused() const { return focused_.get(); }
  void setFocus(InputField* field);
  GameObject* hovered() const { return hovered_.get(); }
  // The frontmost scroll list whose rectangle holds `position`.
  ScrollList* scrollListAt(Vec2 position) const;

  static constexpr float kDragThreshold = 12;
  static constexpr float kWheelStep = 60;

 private:
  enum class Kind { Move, Press, Release, Text, Key, Tap, Wheel };
  struct Queued {
    Kind kind;
    Vec2 position;
    std::string text;
    KeyPress press{Key::Enter};
    Handle<GameObject> target;
    float notches = 0;
  };
  void key(const KeyPress& press);
  // Focus on the next (+1) or previous (-1) visible input field.
  void moveFocus(int step);
  bool tapLayerTarget(KeyCommand command);
  void move(Vec2 position);
  void press(Vec2 position, GameObject* target);
  void release(Vec2 position, GameObject* target);
  void tapNow(GameObject& object);
  void focusOn(GameObject* target);
  void drag(Vec2 position);
  // Handles a press while a dropdown list is open; true when the press was used up.
  bool pressOnOpenList(Vec2 position, GameObject* target);
  void closeOpenList();
  void noteOpenList(GameObject* clicked);

  SceneManager& scenes_;
  std::vector<Queued> queue_;
  Event<KeyCommand> commands_{"key command"};
  KeyTargets keyTargets_;
  Handle<GameObject> hovered_;
  Handle<GameObject> pressed_;
  Handle<InputField> focused_;
  Handle<Dropdown> openList_;
  Handle<ScrollList> dragList_;
  Vec2 pressedAt_;
  Vec2 dragFrom_;
  bool scrolling_ = false;
};

}  // namespace ff::engine
