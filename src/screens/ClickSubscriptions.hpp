#pragma once

#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Listeners.hpp"

#include <functional>
#include <vector>

namespace ff {

class ChangeButtonSprite;

// The click handlers a controller added to buttons of its screen, so that it can take them all
// off again when it is destroyed: a handler must never call into a controller that is gone.
class ClickSubscriptions {
 public:
  ClickSubscriptions() = default;
  ClickSubscriptions(const ClickSubscriptions&) = delete;
  ClickSubscriptions& operator=(const ClickSubscriptions&) = delete;
  ~ClickSubscriptions() { clear(); }

  void add(const engine::Handle<ChangeButtonSprite>& button, std::function<void()> handler);
  void add(const engine::Handle<engine::Button>& button, std::function<void()> handler);
  // Removes every handler added here from the buttons that still exist.
  void clear();

 private:
  std::vector<std::pair<engine::Handle<ChangeButtonSprite>, engine::ListenerId>> sprites_;
  std::vector<std::pair<engine::Handle<engine::Button>, engine::ListenerId>> buttons_;
};

}  // namespace ff
