#pragma once

#include "engine/Button.hpp"

#include <functional>
#include <utility>

namespace ff {

// Binds a list entry's button to a handler with the entry's value, copied at the call, so the
// handler sees the entry the row was built for even after the list it came from has changed.
class ButtonExtension {
 public:
  template <class T>
  static engine::ListenerId AddEventListener(engine::Button& button, T param,
                                             std::function<void(T)> OnClick) {
    return button.addListener([param = std::move(param), OnClick = std::move(OnClick)] { OnClick(param); });
  }
};

}  // namespace ff
