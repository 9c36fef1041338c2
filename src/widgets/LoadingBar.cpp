/*
 * Shows a percentage as the width of a fill image and the position of an optional marker. onEnable
 * measures the layout, and Value() then stores each changed number and redraws from those
 * measurements.
 */
#include "widgets/LoadingBar.hpp"

#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"

namespace ff {

void LoadingBar::declareRefs(engine::RefBinder& refs) {
  refs.bind("LoadingPlaceholder", LoadingPlaceholder);
  refs.bind("LoadingFill", LoadingFill);
  refs.bind("LoadingIndicator", LoadingIndicator, engine::Need::Optional);
}

void LoadingBar::describe(engine::NodeFacts& facts) const {
  facts.value = value;
  facts.max = 100;
}

void LoadingBar::onEnable() {
  if (LoadingFill) {
    const auto& t = LoadingFill->gameObject().transform();
    // Must come before setFillWidth(0), which places the fill from this edge.
    fillLeft_ = t.position.x - t.size.x / 2;
  }
  setFillWidth(0);
  if (LoadingPlaceholder) barWidth = LoadingPlaceholder->gameObject().transform().size.x;
  if (LoadingIndicator) indicatorPosX = LoadingIndicator->gameObject().transform().position.x;
}

void LoadingBar::Value(float v) {
  if (v == value) return;
  value = v;
  draw(v);
}

void LoadingBar::draw(float v) {
  // The number is already stored by now, so at 99 describe() reports 99 while the bar stays as
  // last drawn.
  if (v > kLargestDrawn) return;
  setFillWidth(barWidth * v / 100);
  if (LoadingIndicator) {
    // With barWidth 400 and a marker starting at 40, a value of 50 puts it at 220.
    LoadingIndicator->gameObject().transform().position.x = indicatorPosX + (barWidth - indicatorPosX) * v / 100;
  }
}

void LoadingBar::setFillWidth(float width) {
  if (!LoadingFill) return;
  // Objects are placed by their centre: moving the centre by half the width keeps the left edge.
  auto& t = LoadingFill->gameObject().transform();
  t.size.x = width;
  t.position.x = fillLeft_ + width / 2;
}

}  // namespace ff
