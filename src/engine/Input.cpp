/*
 * Turns queued pointer, key and text events into calls on the widgets of the active scene. The
 * event methods append to a queue, and dispatch() later works through it in order, finding targets
 * by walking the scene with the layout as it is at that moment. Real presses and simulated taps
 * share press() and release(), which track the pressed object, the list being dragged, the focused
 * field and the open dropdown. That state is held in handles because a handler can run between any
 * two steps and make a widget go away.
 */
#include "engine/Input.hpp"

#include "engine/Behaviour.hpp"
#include "engine/CanvasGroup.hpp"
#include "engine/DrawLayer.hpp"
#include "engine/Dropdown.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/InputField.hpp"
#include "engine/Scene.hpp"
#include "engine/SceneManager.hpp"
#include "engine/ScreenSpace.hpp"
#include "engine/ScrollList.hpp"
#include "engine/Selectable.hpp"
#include "engine/Slider.hpp"
#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ff::engine {
namespace {

enum class Which { Enter, Leave, Down, Up, Click, Drag };

// A Selectable makes its object hittable even when the image beside it has click-taking switched
// off.
bool takesClicks(const GameObject& object) {
  if (const auto* image = object.getComponent<Image>(); image && image->takesClicks()) return true;
  return object.getComponent<Selectable>() != nullptr;
}

// Where an object is in drawing order: the rest of the scene first, then drawing layers round by
// round (a layer inside a layer comes a round later), lower orders first, as SceneRenderer draws.
struct DrawRank {
  int round = 0;
  int order = 0;
  // The round outweighs the order: round 2 with order -1 is in front of round 1 with order 5.
  // Equal ranks compare true, which lets the later object win.
  bool operator>=(const DrawRank& other) const {
    return round != other.round ? round > other.round : order >= other.order;
  }
};

struct Hit {
  GameObject* object = nullptr;
  DrawRank rank;
};

// Walks parents before children and keeps the frontmost match so far in `hit`. A child is tested
// even when the point lies outside its parent's rectangle, since parents do not clip here.
void hitWalk(const GameObject& object, const Placement& parent, Vec2 point, DrawRank rank, Hit& hit) {
  if (!object.activeInHierarchy()) return;
  // A group that does not block clicks takes its whole subtree out of the test, so the pointer
  // reaches what lies behind.
  if (const auto* group = object.getComponent<CanvasGroup>(); group && !group->blocksClicks()) return;
  if (const DrawLayer* layer = DrawLayer::startedBy(object)) {
    if (!layer->receivesClicks()) return;
    // `rank` is this call's own copy, so the new layer applies to this subtree and siblings keep
    // the parent's rank.
    rank = {rank.round + 1, layer->sortingOrder()};
  }
  const Placement here = ScreenSpace::child(parent, object.transform());
  if (takesClicks(object) && ScreenSpace::rect(here, object.transform()).contains(point) &&
      (hit.object == nullptr || rank >= hit.rank)) {
    hit = {const_cast<GameObject*>(&object), rank};  // later in drawing order is in front
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) hitWalk(object.child(i), here, point, rank, hit);
}

// The last list visited wins, so a list nested inside another takes the scroll from the outer one.
// Drawing layers play no part here, unlike in hitWalk().
void listWalk(const GameObject& object, const Placement& parent, Vec2 point, ScrollList*& hit) {
  if (!object.activeInHierarchy()) return;
  if (const auto* group = object.getComponent<CanvasGroup>(); group && !group->blocksClicks()) return;
  const Placement here = ScreenSpace::child(parent, object.transform());
  if (auto* list = object.getComponent<ScrollList>();
      list && ScreenSpace::rect(here, object.transform()).contains(point)) {
    hit = list;
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) listWalk(object.child(i), here, point, hit);
}

void deliver(GameObject& object, Which which, Vec2 position) {
  const PointerEvent event{position, ScreenSpace::rectOf(object)};
  // Receivers are gathered before any handler runs, because a handler that adds a component could
  // reallocate the vector being walked.
  std::vector<Component*> receivers;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    if (object.component(i).pointerHandler()) receivers.push_back(&object.component(i));
  }
  for (Component* c : receivers) {
    // Checked at each receiver's turn, so a behaviour disabled by an earlier handler of the same
    // event is passed over.
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
    PointerHandler* h = c->pointerHandler();
    try {
      switch (which) {
        case Which::Enter: h->onPointerEnter(event); break;
        case Which::Leave: h->onPointerLeave(event); break;
        case Which::Down: h->onPointerDown(event); break;
        case Which::Up: h->onPointerUp(event); break;
        case Which::Click: h->onPointerClick(event); break;
        case Which::Drag: h->onPointerDrag(event); break;
      }
    } catch (...) {
      // A throwing handler is logged and the remaining receivers still get the event.
      log::errorf("{} pointer handler on {}: {}", c->typeName(), object.path(),
                  log::describe(std::current_exception()));
    }
  }
}

}  // namespace

Input::Input(SceneManager& scenes) : scenes_(scenes) {}

void Input::pointerMoved(Vec2 position) { queue_.push_back({.kind = Kind::Move, .position = position}); }
void Input::pointerPressed(Vec2 position) { queue_.push_back({.kind = Kind::Press, .position = position}); }
void Input::pointerReleased(Vec2 position) { queue_.push_back({.kind = Kind::Release, .position = position}); }
void Input::textTyped(std::string text) { queue_.push_back({.kind = Kind::Text, .text = std::move(text)}); }
void Input::keyPressed(KeyPress press) { queue_.push_back({.kind = Kind::Key, .press = press}); }
void Input::tap(GameObject& object) { queue_.push_back({.kind = Kind::Tap, .target = object.handle()}); }
void Input::wheel(Vec2 position, float notches) {
  queue_.push_back({.kind = Kind::Wheel, .position = position, .notches = notches});
}

ScrollList* Input::scrollListAt(Vec2 position) const {
  Scene* scene = scenes_.active();
  if (scene == nullptr) return nullptr;
  ScrollList* hit = nullptr;
  for (std::size_t i = 0; i < scene->rootCount(); ++i) listWalk(scene->root(i), Placement{}, position, hit);
  return hit;
}

GameObject* Input::hitTest(Vec2 position) const {
  Scene* scene = scenes_.active();
  if (scene == nullptr) return nullptr;
  Hit hit;
  for (std::size_t i = 0; i < scene->rootCount(); ++i) hitWalk(scene->root(i), Placement{}, position, {}, hit);
  return hit.object;
}

void Input::setFocus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  // The new focus is stored before any callback, so code run by the old field's submit() already
  // finds the new field focused. A null field clears the focus.
  focused_ = field ? field->gameObject().handleOf(field) : Handle<InputField>();
  if (field) field->setFocused(true);
  if (old) {
    old->setFocused(false);
    old->submit();
  }
}

void Input::focusOn(GameObject* target) {
  auto* field = target ? target->getComponent<InputField>() : nullptr;
  // Pressing anything other than an interactable field ends the current edit.
  setFocus(field && field->interactable() ? field : nullptr);
}

void Input::move(Vec2 position) {
  // Dragging comes before the hover check, since it must go on while the pointer stays over the
  // same object.
  drag(position);
  GameObject* target = hitTest(position);
  GameObject* old = hovered_.get();
  if (target == old) return;
  // Stored before the handlers run, so a nested look at the hover state sees the new target; the
  // old object then gets its leave before the new one gets its enter.
  hovered_ = target ? target->handle() : Handle<GameObject>();
  if (old) deliver(*old, Which::Leave, position);
  if (target) deliver(*target, Which::Enter, position);
}

void Input::drag(Vec2 position) {
  if (GameObject* pressed = pressed_.get()) {
    // A pressed slider takes the drag for itself, so a list around it does not scroll along.
    if (pressed->getComponent<Slider>() != nullptr) {
      deliver(*pressed, Which::Drag, position);
      return;
    }
  }
  ScrollList* list = dragList_.get();
  if (list == nullptr) return;
  // Only vertical travel from the press counts, and once scrolling has begun the threshold no
  // longer applies, even if the pointer comes back.
  if (!scrolling_ && std::abs(position.y - pressedAt_.y) < kDragThreshold) return;
  // The drag counts from where the press was, so the content does not lag by the threshold.
  scrolling_ = true;
  // If the first move past the threshold goes from y 100 to 130, the list is asked for 30 more; a
  // next move to 135 asks for 5 more.
  list->setScroll(list->scroll() + (position.y - dragFrom_.y));
  dragFrom_ = position;
}

// Returns true when the open list used up the press. A press elsewhere closes the list and returns
// false, so it still acts on whatever it hit.
bool Input::pressOnOpenList(Vec2 position, GameObject* target) {
  Dropdown* open = openList_.get();
  if (open == nullptr || !open->isOpen()) return false;
  const Rect box = ScreenSpace::rectOf(open->gameObject());
  // The option is looked up while the list is still open; a dropdown that has been hidden offers
  // none.
  const auto option = open->gameObject().activeInHierarchy() ? open->optionAt(box, position) : std::nullopt;
  closeOpenList();
  if (option) {
    open->setValue(static_cast<int>(*option));
    return true;
  }
  // A press on the box itself closes the list instead of opening it again.
  return target == &open->gameObject();
}

void Input::closeOpenList() {
  if (Dropdown* open = openList_.get()) open->setOpen(false);
  openList_ = {};
}

void Input::press(Vec2 position, GameObject* target) {
  // A press used up by the list starts no new press, focus change or drag.
  if (pressOnOpenList(position, target)) return;
  pressedAt_ = position;
  dragFrom_ = position;
  scrolling_ = false;
  ScrollList* list = scrollListAt(position);
  dragList_ = list ? list->gameObject().handleOf(list) : Handle<ScrollList>();
  pressed_ = target ? target->handle() : Handle<GameObject>();
  // Focus moves before the down event, so the old field has submitted its text by the time the
  // pressed object's handlers run.
  focusOn(target);
  if (target) deliver(*target, Which::Down, position);
}

void Input::release(Vec2 position, GameObject* target) {
  GameObject* pressed = pressed_.get();
  const bool scrolled = scrolling_;
  // The press state is copied and cleared before any handler runs, so a handler that throws or
  // changes the scene leaves no half-finished press. A release that ended a scroll gives an up
  // event but no click.
  pressed_ = {};
  dragList_ = {};
  scrolling_ = false;
  if (pressed == nullptr) return;
  Handle<GameObject> keep = pressed->handle();
  deliver(*pressed, Which::Up, position);
  // The up handler may have hidden the object; a click needs it still there and still hit.
  if (!scrolled && keep && pressed == target && pressed->activeInHierarchy()) {
    deliver(*pressed, Which::Click, position);
  }
  // Looked at after the click because the click may be what opened the dropdown; remembering it
  // lets the next press go to its options first.
  noteOpenList(keep.get());
}

void Input::noteOpenList(GameObject* clicked) {
  auto* dropdown = clicked ? clicked->getComponent<Dropdown>() : nullptr;
  if (dropdown && dropdown->isOpen()) openList_ = clicked->handleOf(dropdown);
}

// Plays a full tap at the object's centre without a hit test, so it works on an object covered by
// another. Passing the object as both press and release target meets release()'s condition for a
// click. The handle is asked again before each step because the previous one may have destroyed
// the object.
void Input::tapNow(GameObject& object) {
  const Vec2 centre = ScreenSpace::rectOf(object).centre;
  Handle<GameObject> keep = object.handle();
  deliver(object, Which::Enter, centre);
  if (keep) press(centre, &object);
  if (keep) release(centre, &object);
  if (keep) deliver(object, Which::Leave, centre);
}

// The result tells the caller whether a tap was made, so it can fall back to the focused field.
bool Input::tapLayerTarget(KeyCommand command) {
  Scene* scene = scenes_.active();
  GameObject* target = scene ? keyTargets_.targetFor(*scene, command) : nullptr;
  if (target == nullptr) return false;
  tapNow(*target);
  return true;
}

void Input::moveFocus(int step) {
  Scene* scene = scenes_.active();
  if (scene == nullptr) return;
  std::vector<InputField*> fields;
  struct Walk {
    static void run(GameObject& object, std::vector<InputField*>& out) {
      if (!object.activeInHierarchy()) return;
      // Fields are collected in tree order, which is therefore the order of focus; hidden or
      // non-interactable ones are skipped.
      if (auto* field = object.getComponent<InputField>(); field && field->interactable()) out.push_back(field);
      for (std::size_t i = 0; i < object.childCount(); ++i) run(object.child(i), out);
    }
  };
  for (std::size_t i = 0; i < scene->rootCount(); ++i) Walk::run(scene->root(i), fields);
  if (fields.empty()) return;
  const auto count = static_cast<std::ptrdiff_t>(fields.size());
  const auto at = std::find(fields.begin(), fields.end(), focused_.get());
  // With nothing in the collection focused, going forward starts at the first field and going back
  // at the last.
  std::ptrdiff_t next = step > 0 ? 0 : count - 1;
  // Adding the count keeps the remainder from going negative: of 3 fields, stepping back from
  // index 0 gives (0 - 1 + 3) % 3 = 2, and forward from index 2 gives 6 % 3 = 0.
  if (at != fields.end()) next = ((at - fields.begin()) + step + count) % count;
  setFocus(fields[static_cast<std::size_t>(next)]);
}

// Commands that concern widgets return from inside the switch; those that break out are raised for
// listeners outside the scene's widgets.
void Input::key(const KeyPress& press) {
  const std::optional<KeyCommand> command = KeyMap::commandFor(press);
  if (!command) return;
  InputField* field = focused_.get();
  switch (*command) {
    case KeyCommand::Erase:
      if (field) field->backspace();
      return;
    case KeyCommand::FocusNext: moveFocus(1); return;
    case KeyCommand::FocusPrevious: moveFocus(-1); return;
    case KeyCommand::Back:
      // Back undoes one thing at a time: an open list first, then the layer's own target, and the
      // focus if there is no such target.
      if (openList_) {
        closeOpenList();
        return;
      }
      // The tap on the backdrop takes the focus away as any tap elsewhere does.
      if (!tapLayerTarget(KeyCommand::Back) && field) setFocus(nullptr);
      return;
    case KeyCommand::Submit:
      // The tap on the main button ends the edit of the focused field by taking its focus.
      if (!tapLayerTarget(KeyCommand::Submit) && field) field->submit();
      return;
    case KeyCommand::ToggleMute:
      if (field) return;  // a letter typed into the field
      break;
    case KeyCommand::ToggleFullscreen:
    case KeyCommand::SaveScreenshot: break;
  }
  commands_.raise(*command);
}

void Input::dispatch() {
  std::vector<Queued> batch;
  // Events queued by handlers land in the emptied queue and wait for the next dispatch; appending
  // to the vector being walked could invalidate the loop.
  batch.swap(queue_);
  for (Queued& e : batch) {
    switch (e.kind) {
      case Kind::Move: move(e.position); break;
      case Kind::Press:
        // Moving first gives the object its enter before its down, even if no move was queued. The
        // hit test is then made afresh, as those handlers may have changed the scene.
        move(e.position);
        press(e.position, hitTest(e.position));
        break;
      case Kind::Release: release(e.position, hitTest(e.position)); break;
      case Kind::Text:
        // Text is dropped when no field has focus or the focused one has stopped being
        // interactable.
        if (InputField* field = focused_.get(); field && field->interactable()) field->type(e.text);
        break;
      case Kind::Wheel:
        // The wheel acts on the list under the pointer, whatever has focus; positive notches lower
        // the scroll, so 2 notches take off twice kWheelStep.
        if (ScrollList* list = scrollListAt(e.position)) list->setScroll(list->scroll() - e.notches * kWheelStep);
        break;
      case Kind::Key: key(e.press); break;
      case Kind::Tap:
        // The target may have been destroyed or hidden since the tap was queued, in which case the
        // tap is dropped.
        if (GameObject* target = e.target.get(); target && target->activeInHierarchy()) tapNow(*target);
        break;
    }
  }
}

}  // namespace ff::engine
