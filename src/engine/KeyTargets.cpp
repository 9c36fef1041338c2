#include "engine/KeyTargets.hpp"

#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "reactive/Lifetime.hpp"

#include <algorithm>
#include <stdexcept>

namespace ff::engine {

void KeyTargets::bind(KeyCommand command, GameObject& layer, GameObject& target, reactive::Lifetime& lifetime) {
  if (command != KeyCommand::Submit && command != KeyCommand::Back) {
    throw std::logic_error("only Submit and Back are bound to objects");
  }
  if (lifetime.ended()) return;
  const std::uint64_t id = ++lastId_;
  bindings_->push_back({id, command, layer.handle(), target.handle()});
  std::weak_ptr<std::vector<Binding>> weak = bindings_;
  lifetime.onEnd([weak, id] {
    if (auto bindings = weak.lock()) std::erase_if(*bindings, [id](const Binding& b) { return b.id == id; });
  });
}

const GameObject* KeyTargets::frontmostLayer(const GameObject& object, const GameObject* found) const {
  if (!object.activeInHierarchy()) return found;
  // Parents are drawn before their children and earlier siblings before later ones, so the last
  // bound layer met in this walk is the one in front.
  const bool bound = std::any_of(bindings_->begin(), bindings_->end(),
                                 [&](const Binding& b) { return b.layer.get() == &object; });
  if (bound) found = &object;
  for (std::size_t i = 0; i < object.childCount(); ++i) found = frontmostLayer(object.child(i), found);
  return found;
}

GameObject* KeyTargets::targetFor(const Scene& scene, KeyCommand command) {
  std::erase_if(*bindings_, [](const Binding& b) { return !b.layer || !b.target; });
  if (bindings_->empty()) return nullptr;
  const GameObject* layer = nullptr;
  for (std::size_t i = 0; i < scene.rootCount(); ++i) layer = frontmostLayer(scene.root(i), layer);
  if (layer == nullptr) return nullptr;
  // The latest binding wins, so a screen that binds again (a panel carried anew) replaces the old one.
  for (auto it = bindings_->rbegin(); it != bindings_->rend(); ++it) {
    if (it->layer.get() == layer && it->command == command) {
      GameObject* target = it->target.get();
      return target->activeInHierarchy() ? target : nullptr;
    }
  }
  return nullptr;
}

}  // namespace ff::engine
