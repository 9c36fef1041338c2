#pragma once

#include "engine/Listeners.hpp"
#include "engine/Selectable.hpp"

namespace ff::engine {

// A value between a minimum and a maximum, set by code, by the driver, or by pressing or
// dragging along the slider (left end: minimum).
class Slider : public SelectableOf<Slider> {
 public:
  static constexpr std::string_view kTypeName = "Slider";

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); the change handlers run when the value changed.
  void setValue(float value);
  void setValueWithoutNotify(float value) { value_ = fit(value); }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setRange(float min, float max);
  bool wholeNumbers() const { return wholeNumbers_; }

  Listeners<float> onValueChanged;

  void configure(const Settings& settings) override;
  void describe(NodeFacts& facts) const override;
  void onPointerDown(const PointerEvent& event) override;
  void onPointerDrag(const PointerEvent& event) override { onPointerDown(event); }
  // Where the value sits between the ends, from 0 to 1.
  float fraction() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

 private:
  float fit(float value) const;

  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
};

}  // namespace ff::engine
