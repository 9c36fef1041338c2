#pragma once

#include "engine/NodeFacts.hpp"
#include "engine/PointerHandler.hpp"

#include <memory>
#include <optional>
#include <string_view>

namespace ff::engine {

class GameObject;
class Settings;

// A part of an object: a widget, an audio source, a physics body or a controller. Owned by its
// object and destroyed with it.
class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  // The name layouts use for this kind of component ("Image", "LoginController").
  virtual std::string_view typeName() const = 0;
  // A copy for a copied object (template instantiation); the copy is attached to its new object.
  virtual std::unique_ptr<Component> clone() const = 0;
  // Reads the component's settings from a layout.
  virtual void configure(const Settings&) {}
  // Contributes what the component shows to the driver's dump.
  virtual void describe(NodeFacts&) const {}
  // Per-frame work while the object is active in the hierarchy (only when wantsUpdate()).
  virtual bool wantsUpdate() const { return false; }
  virtual void update(double /*deltaSeconds*/) {}
  // When this component next changes something by itself, in seconds of game time: 0 for every
  // frame (a spin, a body in flight), later for a video's next picture, nothing while it rests.
  // A client with nothing else to do sleeps until then. Every component that updates each frame
  // changes every frame unless it says otherwise.
  virtual std::optional<double> nextChange() const {
    if (wantsUpdate()) return 0.0;
    return std::nullopt;
  }
  virtual PointerHandler* pointerHandler() { return nullptr; }

 protected:
  Component() = default;
  Component(const Component&) = default;  // the copy's object is set when it is attached

 private:
  friend class GameObject;
  GameObject* object_ = nullptr;
};

// The clone() and typeName() of a plain component type that copies by value.
template <class Self>
class ComponentOf : public Component {
 public:
  std::string_view typeName() const override { return Self::kTypeName; }
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

}  // namespace ff::engine
