/*
 * Tells which objects start a drawing layer of their own and reads a layer's settings from a
 * layout.
 */
#include "engine/DrawLayer.hpp"

#include "engine/GameObject.hpp"
#include "engine/Settings.hpp"

namespace ff::engine {

const DrawLayer* DrawLayer::startedBy(const GameObject& object) {
  const auto* layer = object.getComponent<DrawLayer>();
  // A layer with overrideSorting off gives null, the same as an object without the component.
  return layer != nullptr && layer->overrideSorting() ? layer : nullptr;
}

void DrawLayer::configure(const Settings& settings) {
  overrideSorting_ = settings.boolean("overrideSorting", overrideSorting_);
  sortingLayer_ = settings.text("sortingLayer", sortingLayer_);
  sortingOrder_ = settings.integer("sortingOrder", sortingOrder_);
  receivesClicks_ = settings.boolean("receivesClicks", receivesClicks_);
}

}  // namespace ff::engine
