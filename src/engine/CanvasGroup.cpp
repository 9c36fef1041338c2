/*
 * Loads the group's opacity and input flags from a layout; alpha goes through the setter, so 1.5
 * becomes 1.
 */
#include "engine/CanvasGroup.hpp"

#include "engine/Settings.hpp"

namespace ff::engine {

void CanvasGroup::configure(const Settings& settings) {
  setAlpha(settings.number("alpha", alpha_));
  interactable_ = settings.boolean("interactable", interactable_);
  blocksClicks_ = settings.boolean("blocksClicks", blocksClicks_);
}

}  // namespace ff::engine
