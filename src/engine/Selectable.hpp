#pragma once

#include "engine/Component.hpp"
#include "engine/Settings.hpp"

namespace ff::engine {

// What the widgets that take input share: whether they do right now.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  PointerHandler* pointerHandler() override { return this; }
  void describe(NodeFacts& facts) const override { facts.interactable = interactable_; }

 protected:
  void configureSelectable(const Settings& settings) {
    interactable_ = settings.boolean("interactable", interactable_);
  }
  // Interactable, active in the hierarchy, and not inside a canvas group that turns input off.
  bool acceptsInput() const;

 private:
  bool interactable_ = true;
};

template <class Self>
class SelectableOf : public Selectable {
 public:
  std::string_view typeName() const override { return Self::kTypeName; }
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

}  // namespace ff::engine
