/*
 * Keeps each listener id beside its button's handle, so that clear removes only the handlers added
 * here. A handle that yields no button is not recorded.
 */
#include "screens/ClickSubscriptions.hpp"

#include "widgets/ChangeButtonSprite.hpp"

namespace ff {

void ClickSubscriptions::add(const engine::Handle<ChangeButtonSprite>& button, std::function<void()> handler) {
  if (ChangeButtonSprite* b = button.get()) sprites_.emplace_back(button, b->OnClick.add(std::move(handler)));
}

void ClickSubscriptions::add(const engine::Handle<engine::Button>& button, std::function<void()> handler) {
  if (engine::Button* b = button.get()) buttons_.emplace_back(button, b->addListener(std::move(handler)));
}

// Emptying both lists lets the destructor call this again after an explicit clear without removing
// anything twice.
void ClickSubscriptions::clear() {
  for (auto& [button, id] : sprites_) {
    if (ChangeButtonSprite* b = button.get()) b->OnClick.remove(id);
  }
  for (auto& [button, id] : buttons_) {
    if (engine::Button* b = button.get()) b->removeListener(id);
  }
  sprites_.clear();
  buttons_.clear();
}

}  // namespace ff
