#pragma once

#include "engine/Handle.hpp"
#include "engine/KeyMap.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace ff::reactive {
class Lifetime;
}

namespace ff::engine {

class GameObject;
class Scene;

// What Enter (Submit) and Escape (Back) press on the screen. A screen or panel binds its own
// object as a layer with the object a key taps: the login screen binds Enter to its sign-in
// button, a panel binds Escape to its backdrop and Enter to its main button. The frontmost
// visible layer in drawing order takes the key; a layer that bound only the other key swallows
// it, so Enter on an open panel never reaches the screen behind it. A binding lasts as long as
// the lifetime given with it (the controller's) and as long as both objects exist.
class KeyTargets {
 public:
  KeyTargets() = default;
  KeyTargets(const KeyTargets&) = delete;
  KeyTargets& operator=(const KeyTargets&) = delete;

  // `command` is Submit or Back (anything else is a logic error).
  void bind(KeyCommand command, GameObject& layer, GameObject& target, reactive::Lifetime& lifetime);

  // The object `command` taps on `scene` now, or null: the frontmost visible bound layer's
  // target, when that layer bound this command and its target is visible.
  GameObject* targetFor(const Scene& scene, KeyCommand command);

  std::size_t bindingCount() const { return bindings_->size(); }

 private:
  struct Binding {
    std::uint64_t id;
    KeyCommand command;
    Handle<GameObject> layer;
    Handle<GameObject> target;
  };
  const GameObject* frontmostLayer(const GameObject& object, const GameObject* found) const;

  std::shared_ptr<std::vector<Binding>> bindings_ = std::make_shared<std::vector<Binding>>();
  std::uint64_t lastId_ = 0;
};

}  // namespace ff::engine
