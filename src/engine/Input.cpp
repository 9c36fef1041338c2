#include "engine/Input.hpp"

#include "async/Log.hpp"
#include "engine/Behaviour.hpp"
#include "engine/CanvasGroup.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/InputField.hpp"
#include "engine/Scene.hpp"
#include "engine/SceneManager.hpp"
#include "engine/ScreenSpace.hpp"
#include "engine/Selectable.hpp"
#include "reactive/Reaction.hpp"

namespace ff::engine {
namespace {

enum class Which { Enter, Leave, Down, Up, Click };

bool takesClicks(const GameObject& object) {
  if (const auto* image = object.getComponent<Image>(); image && image->takesClicks()) return true;
  return object.getComponent<Selectable>() != nullptr;
}

void hitWalk(const GameObject& object, const Placement& parent, Vec2 point, GameObject*& hit) {
  if (!object.activeInHierarchy()) return;
  if (const auto* group = object.getComponent<CanvasGroup>(); group && !group->blocksClicks()) return;
  const Placement here = ScreenSpace::child(parent, object.transform());
  if (takesClicks(object) && ScreenSpace::rect(here, object.transform()).contains(point)) {
    hit = const_cast<GameObject*>(&object);  // later in drawing order is in front
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) hitWalk(object.child(i), here, point, hit);
}

void deliver(GameObject& object, Which which, Vec2 position) {
  const PointerEvent event{position, ScreenSpace::rectOf(object)};
  std::vector<Component*> receivers;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    if (object.component(i).pointerHandler()) receivers.push_back(&object.component(i));
  }
  for (Component* c : receivers) {
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
    PointerHandler* h = c->pointerHandler();
    try {
      switch (which) {
        case Which::Enter: h->onPointerEnter(event); break;
        case Which::Leave: h->onPointerLeave(event); break;
        case Which::Down: h->onPointerDown(event); break;
        case Which::Up: h->onPointerUp(event); break;
        case Which::Click: h->onPointerClick(event); break;
      }
    } catch (...) {
      log::errorf("{} pointer handler on {}: {}", c->typeName(), object.path(),
                  reactive::describe(std::current_exception()));
    }
  }
}

}  // namespace

Input::Input(SceneManager& scenes) : scenes_(scenes) {}

void Input::pointerMoved(Vec2 position) { queue_.push_back({Kind::Move, position, {}, {}, {}}); }
void Input::pointerPressed(Vec2 position) { queue_.push_back({Kind::Press, position, {}, {}, {}}); }
void Input::pointerReleased(Vec2 position) { queue_.push_back({Kind::Release, position, {}, {}, {}}); }
void Input::textTyped(std::string text) { queue_.push_back({Kind::Text, {}, std::move(text), {}, {}}); }
void Input::keyPressed(Key key) { queue_.push_back({Kind::Key, {}, {}, key, {}}); }
void Input::tap(GameObject& object) { queue_.push_back({Kind::Tap, {}, {}, {}, object.handle()}); }

GameObject* Input::hitTest(Vec2 position) const {
  Scene* scene = scenes_.active();
  if (scene == nullptr) return nullptr;
  GameObject* hit = nullptr;
  for (std::size_t i = 0; i < scene->rootCount(); ++i) hitWalk(scene->root(i), Placement{}, position, hit);
  return hit;
}

void Input::setFocus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  focused_ = field ? field->gameObject().handleOf(field) : Handle<InputField>();
  if (old) old->submit();
}

void Input::focusOn(GameObject* target) {
  auto* field = target ? target->getComponent<InputField>() : nullptr;
  setFocus(field && field->interactable() ? field : nullptr);
}

void Input::move(Vec2 position) {
  GameObject* target = hitTest(position);
  GameObject* old = hovered_.get();
  if (target == old) return;
  hovered_ = target ? target->handle() : Handle<GameObject>();
  if (old) deliver(*old, Which::Leave, position);
  if (target) deliver(*target, Which::Enter, position);
}

void Input::press(Vec2 position, GameObject* target) {
  pressed_ = target ? target->handle() : Handle<GameObject>();
  focusOn(target);
  if (target) deliver(*target, Which::Down, position);
}

void Input::release(Vec2 position, GameObject* target) {
  GameObject* pressed = pressed_.get();
  pressed_ = {};
  if (pressed == nullptr) return;
  deliver(*pressed, Which::Up, position);
  // The up handler may have hidden the object; a click needs it still there and still hit.
  if (pressed == target && pressed->activeInHierarchy()) deliver(*pressed, Which::Click, position);
}

void Input::tapNow(GameObject& object) {
  const Vec2 centre = ScreenSpace::rectOf(object).centre;
  Handle<GameObject> keep = object.handle();
  deliver(object, Which::Enter, centre);
  if (keep) press(centre, &object);
  if (keep) release(centre, &object);
  if (keep) deliver(object, Which::Leave, centre);
}

void Input::dispatch() {
  std::vector<Queued> batch;
  batch.swap(queue_);
  for (Queued& e : batch) {
    switch (e.kind) {
      case Kind::Move: move(e.position); break;
      case Kind::Press:
        move(e.position);
        press(e.position, hitTest(e.position));
        break;
      case Kind::Release: release(e.position, hitTest(e.position)); break;
      case Kind::Text:
        if (InputField* field = focused_.get(); field && field->interactable()) field->type(e.text);
        break;
      case Kind::Key:
        if (InputField* field = focused_.get()) {
          if (e.key == Key::Backspace) field->backspace();
          if (e.key == Key::Enter) field->submit();
          if (e.key == Key::Escape) setFocus(nullptr);
        }
        break;
      case Kind::Tap:
        if (GameObject* target = e.target.get(); target && target->activeInHierarchy()) tapNow(*target);
        break;
    }
  }
}

}  // namespace ff::engine
