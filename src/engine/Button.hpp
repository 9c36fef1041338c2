#pragma once

#include "engine/Listeners.hpp"
#include "engine/Selectable.hpp"

namespace ff::engine {

// A standard button: a click (pointer down and up on it) calls its handlers while it is
// interactable.
class Button : public SelectableOf<Button> {
 public:
  static constexpr std::string_view kTypeName = "Button";

  ListenerId addListener(std::function<void()> handler) { return onClick_.add(std::move(handler)); }
  bool removeListener(ListenerId id) { return onClick_.remove(id); }
  void removeAllListeners() { onClick_.clear(); }
  std::size_t listenerCount() const { return onClick_.size(); }
  // Calls the handlers as a click would, whatever the button's state.
  void invoke() { onClick_.invoke("Button click"); }

  void configure(const Settings& settings) override { configureSelectable(settings); }
  void onPointerClick(const PointerEvent&) override {
    if (acceptsInput()) invoke();
  }

 private:
  Listeners<> onClick_;
};

}  // namespace ff::engine
