/*
 * Keeps a tree of objects in which each node owns its children and components and caches whether
 * it is active in the hierarchy. A flag change first refreshes the cached values of the whole
 * subtree and then lets its behaviours catch up, so callbacks run against settled values.
 * Destruction takes two steps: destroy() books the object with its scene, and releaseChild() hands
 * a child's ownership out of the tree.
 */
#include "engine/GameObject.hpp"

#include "engine/Behaviour.hpp"
#include "engine/Scene.hpp"

#include <fmt/format.h>
#include <stdexcept>

namespace ff::engine {

GameObject::GameObject(Scene& scene, GameObject* parent, std::string name)
    : scene_(&scene), parent_(parent), name_(std::move(name)) {
  // The own flag starts true, so the parent's activity alone decides; a root starts active.
  activeInHierarchy_ = parent_ == nullptr || parent_->activeInHierarchy_;
}

GameObject::~GameObject() {
  // Children first, then the components, so that no component outlives the objects below it.
  children_.clear();
  // From here handles give null, so component destructors below cannot reach this object through
  // one.
  liveness_->alive = false;
  components_.clear();
}

void GameObject::refreshHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& child : children_) child->refreshHierarchy(activeInHierarchy_);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool before = activeInHierarchy_;
  activeSelf_ = active;
  refreshHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
  // Under an inactive parent, setActive(true) changes the own flag but leaves the cached value
  // false, so no behaviour is synced.
  if (before != activeInHierarchy_) syncSubtree();
}

void GameObject::collectBehaviours(std::vector<Behaviour*>& out) const {
  for (const auto& c : components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
  }
  for (const auto& child : children_) child->collectBehaviours(out);
}

void GameObject::syncSubtree() {
  // A snapshot first: an onEnable may add children, or hide objects the walk has not reached;
  // each behaviour re-checks its own activity when its turn comes.
  std::vector<Behaviour*> behaviours;
  collectBehaviours(behaviours);
  for (Behaviour* b : behaviours) b->syncActivation();
}

GameObject* GameObject::childNamed(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

GameObject& GameObject::addChild(std::string name) {
  // The returned reference survives later growth of the vector, which moves the owning pointers
  // and not the objects.
  children_.push_back(std::make_unique<GameObject>(*scene_, this, std::move(name)));
  return *children_.back();
}

GameObject* GameObject::find(std::string_view name) const {
  for (const auto& child : children_) {
    // A deep match under an earlier child beats a later direct child: with children A (holding X)
    // and X, this returns A's X, while childNamed() returns the direct one.
    if (child->name_ == name) return child.get();
    if (GameObject* found = child->find(name)) return found;
  }
  return nullptr;
}

GameObject& GameObject::require(std::string_view name, std::string_view field) const {
  if (GameObject* found = find(name)) return *found;
  throw std::runtime_error(fmt::format("scene {}: object {}: required object \"{}\" for field {} not found",
                                       scene_->name(), path(), name, field));
}

std::string GameObject::path() const {
  std::string out = parent_ ? parent_->path() : std::string();
  out += '/';
  out += name_;
  return out;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component, Activation activation) {
  // The owner is set before activation, so a behaviour started below already knows its object.
  component->object_ = this;
  components_.push_back(std::move(component));
  Component& added = *components_.back();
  if (activation == Activation::Now) {
    if (auto* b = dynamic_cast<Behaviour*>(&added)) b->syncActivation();
  }
  return added;
}

void GameObject::destroy() {
  // Repeated calls book the object once.
  if (destroyPending_) return;
  destroyPending_ = true;
  scene_->scheduleDestroy(*this);
}

std::unique_ptr<GameObject> GameObject::releaseChild(const GameObject& child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == &child) {
      // Ownership moves out first, so erase() drops an empty pointer instead of destroying the
      // child.
      std::unique_ptr<GameObject> out = std::move(*it);
      children_.erase(it);
      return out;
    }
  }
  return nullptr;
}

}  // namespace ff::engine
