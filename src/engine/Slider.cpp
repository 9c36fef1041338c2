/*
 * Keeps a slider's value within its range and tells listeners of changes. Pointer presses and code
 * go through setValue(), which notifies; setRange() and configure() refit the value silently.
 */
#include "engine/Slider.hpp"

#include "engine/LayoutError.hpp"

#include <algorithm>
#include <cmath>

namespace ff::engine {

float Slider::fit(float value) const {
  // NaN would pass through the clamp, so the present value is kept instead.
  if (std::isnan(value)) return value_;
  value = std::clamp(value, min_, max_);
  return wholeNumbers_ ? std::round(value) : value;
}

void Slider::setValue(float value) {
  const float next = fit(value);
  // Compared after fitting, so dragging on past an end doesn't notify again.
  if (next == value_) return;
  value_ = next;
  onValueChanged.invoke("Slider value changed", value_);
}

void Slider::setRange(float min, float max) {
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  value_ = fit(value_);
}

void Slider::configure(const Settings& settings) {
  configureSelectable(settings);
  wholeNumbers_ = settings.boolean("wholeNumbers", false);
  const float min = settings.number("min", 0);
  const float max = settings.number("max", 1);
  if (!(min <= max)) throw LayoutError(settings.where() + ": setting \"min\" is above \"max\"");
  min_ = min;
  max_ = max;
  // Comes last because fit() uses the range and the rounding flag set above.
  value_ = fit(settings.number("value", min));
}

void Slider::describe(NodeFacts& facts) const {
  Selectable::describe(facts);
  facts.value = value_;
  facts.max = max_;
}

void Slider::onPointerDown(const PointerEvent& event) {
  if (!acceptsInput() || event.target.width() <= 0) return;
  const float left = event.target.centre.x - event.target.half.x;
  const float t = std::clamp((event.position.x - left) / event.target.width(), 0.0f, 1.0f);
  // On a range of 0 to 10, a press a quarter of the way along asks for 2.5, or 3 with whole
  // numbers.
  setValue(min_ + t * (max_ - min_));
}

}  // namespace ff::engine
