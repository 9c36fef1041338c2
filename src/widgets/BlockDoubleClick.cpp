/*
 * Disables the button on its own object and leaves a timed task to enable it again.
 */
#include "widgets/BlockDoubleClick.hpp"

#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "engine/Button.hpp"
#include "engine/GameObject.hpp"

namespace ff {
namespace {

async::Task<void> enableAfter(engine::Handle<engine::Button> button, double seconds) {
  co_await async::delay(seconds);
  // The button may be destroyed during the wait, so the handle is resolved only now.
  if (engine::Button* b = button.get()) b->setInteractable(true);
}

}  // namespace

void BlockDoubleClick::configure(const engine::Settings& settings) {
  doubleClickThreshold = settings.number("doubleClickThreshold", doubleClickThreshold);
}

void BlockDoubleClick::BlockClick() {
  auto* button = gameObject().getComponent<engine::Button>();
  if (button == nullptr) return;
  button->setInteractable(false);
  // The task is tied to this component's lifetime and holds a handle, not the raw pointer.
  async::spawn(lifetime(), enableAfter(gameObject().handleOf(button), doubleClickThreshold), "BlockDoubleClick");
}

}  // namespace ff
