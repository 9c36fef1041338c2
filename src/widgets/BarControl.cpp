/*
 * Turns a list of numbers into the widths of stacked bars. onEnable works out the length of one
 * unit and records each bar's left edge, and update then rebuilds the widths from them. Both are
 * captured only on enabling, so a later change to maxValue or lengOfBackGround waits for the next
 * enable.
 */
#include "widgets/BarControl.hpp"

#include "engine/GameObject.hpp"
#include "engine/LayoutError.hpp"
#include "engine/RefBinder.hpp"

#include <algorithm>

namespace ff {

void BarControl::configure(const engine::Settings& settings) {
  maxValue = settings.number("maxValue", maxValue);
  lengOfBackGround = settings.number("lengOfBackGround", lengOfBackGround);
  if (const auto* list = settings.raw("values")) {
    if (list->kind() != engine::JsonValue::Kind::Array) {
      throw engine::LayoutError(settings.where() + ": \"values\" must be a list of numbers");
    }
    values.clear();
    for (const auto& v : list->asArray()) {
      if (!v.isNumber()) throw engine::LayoutError(settings.where() + ": \"values\" must be a list of numbers");
      values.push_back(static_cast<float>(v.asNumber()));
    }
  }
}

void BarControl::declareRefs(engine::RefBinder& refs) { refs.bind("valueBars", valueBars); }

void BarControl::onEnable() {
  // A gauge without a range draws nothing rather than dividing by zero.
  lengthPerValue = maxValue != 0 ? lengOfBackGround / maxValue : 0;
  lefts_.clear();
  for (const auto& bar : valueBars) {
    const auto* object = bar.get();
    // Positions are centres, hence the half width. An unset bar still takes a slot, which keeps
    // lefts_ in step with valueBars.
    lefts_.push_back(object ? object->transform().position.x - object->transform().size.x / 2 : 0);
  }
  if (values.size() < valueBars.size()) values.resize(valueBars.size(), 0);
}

void BarControl::update(double) {
  const std::size_t count = std::min(values.size(), valueBars.size());
  float previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // With 2 units of length per value, values 10 and 20 give widths 20 and 60.
    const float width = (i == 0 ? lengthPerValue * values[0] : values[i] * lengthPerValue + previous);
    previous = width;
    if (engine::GameObject* bar = valueBars[i].get()) {
      auto& t = bar->transform();
      t.size.x = width;
      t.position.x = lefts_[i] + width / 2;
    }
  }
}

}  // namespace ff
