#pragma once

#include "engine/Button.hpp"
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

// The button through which a controller hears taps on `object`'s own picture (a panel's dimmed
// backdrop): the object's Button, or one added for the purpose. The picture already takes the
// taps, so adding the button changes what is hit nowhere.
inline engine::Handle<engine::Button> clicksOn(engine::GameObject& object) {
  engine::Button* button = object.getComponent<engine::Button>();
  if (button == nullptr) button = &object.addComponent<engine::Button>();
  return object.handleOf(button);
}

}  // namespace ff::screens
