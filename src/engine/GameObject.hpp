#pragma once

#include "engine/Component.hpp"
#include "engine/Geometry.hpp"
#include "engine/Handle.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ff::engine {

class Behaviour;
class Scene;

// Whether a component added to an object takes part in activation at once, or waits until the
// builder of a whole subtree has bound every reference.
enum class Activation { Now, Deferred };

// Whether a component search below an object also looks into inactive objects.
enum class Inactive { Skip, Include };

// A node of a scene: a name, a tag, its own active flag, a transform, components and children in
// order. Objects are owned by their parent (or, for root objects, by their scene). Destroying is
// deferred to the end of the frame, so an object and its widgets outlive every callback of the
// frame in which destroy() was called.
class GameObject {
 public:
  GameObject(Scene& scene, GameObject* parent, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Changes the own flag; behaviours below whose activity changes get onEnable or onDisable.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Scene& scene() const { return *scene_; }
  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject& child(std::size_t index) const { return *children_.at(index); }
  // The first direct child called `name`, or null.
  GameObject* childNamed(std::string_view name) const;
  // Appends a new child.
  GameObject& addChild(std::string name);

  // The first descendant called `name`, depth first in child order (inactive ones included), or
  // null.
  GameObject* find(std::string_view name) const;
  // The same, for a required widget: throws std::runtime_error naming the scene, this object's
  // path, the name looked for and the field it was wanted for.
  GameObject& require(std::string_view name, std::string_view field) const;

  // "/Canvas/Panel/Button": the names from the scene's root down to this object.
  std::string path() const;

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    }
    return nullptr;
  }
  // The first component of type T on this object or below it, depth first.
  template <class T>
  T* getComponentInChildren(Inactive inactive = Inactive::Include) const {
    if (inactive == Inactive::Skip && !activeInHierarchy_) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->getComponentInChildren<T>(inactive)) return found;
    }
    return nullptr;
  }
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    return static_cast<T&>(
        addComponent(std::make_unique<T>(std::forward<Args>(args)...), Activation::Now));
  }
  Component& addComponent(std::unique_ptr<Component> component, Activation activation);
  std::size_t componentCount() const { return components_.size(); }
  Component& component(std::size_t index) const { return *components_.at(index); }

  // Marks this object (and everything below) for destruction at the end of the frame.
  void destroy();
  bool destroyPending() const { return destroyPending_; }

  Handle<GameObject> handle() { return Handle<GameObject>(liveness_, this); }
  template <class T>
  Handle<T> handleOf(T* component) {
    return Handle<T>(liveness_, component);
  }

  // Engine side: every behaviour of this subtree, in depth-first order.
  void collectBehaviours(std::vector<Behaviour*>& out) const;
  // Engine side: catches up onEnable/onDisable for every behaviour of the subtree.
  void syncSubtree();
  // Engine side: detaches and returns the child at `index`.
  std::unique_ptr<GameObject> releaseChild(const GameObject& child);

 private:
  void refreshHierarchy(bool parentActive);

  Scene* scene_;
  GameObject* parent_;
  std::string name_;
  std::string tag_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::shared_ptr<Liveness> liveness_ = std::make_shared<Liveness>();
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
};

}  // namespace ff::engine
