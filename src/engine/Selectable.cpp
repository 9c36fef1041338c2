/*
 * Decides whether a widget takes input now from its own flag, its active state and every canvas
 * group from itself up to the root.
 */
#include "engine/Selectable.hpp"

#include "engine/CanvasGroup.hpp"
#include "engine/GameObject.hpp"

namespace ff::engine {

bool Selectable::acceptsInput() const {
  if (!interactable_ || !gameObject().activeInHierarchy()) return false;
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    if (const auto* group = o->getComponent<CanvasGroup>(); group && !group->interactable()) {
      return false;
    }
  }
  return true;
}

}  // namespace ff::engine
