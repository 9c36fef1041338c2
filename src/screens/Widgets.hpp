#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Scene.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

namespace ff::screens {

// The component T on `object`, for the controller field `field`; throws naming the scene, the
// object's path and the field when the layout put none there.
template <class T>
engine::Handle<T> requireComponent(engine::GameObject& object, std::string_view field) {
  T* component = object.getComponent<T>();
  if (component == nullptr) {
    throw std::runtime_error(object.scene().name() + ": " + object.path() + " has no " + std::string(T::kTypeName) +
                             " for " + std::string(field));
  }
  return object.handleOf(component);
}

// The descendant `name` of `root` with its component T, for the field `field` (fails loudly).
template <class T>
engine::Handle<T> requireChild(engine::GameObject& root, std::string_view name, std::string_view field) {
  return requireComponent<T>(root.require(name, field), field);
}

}  // namespace ff::screens
