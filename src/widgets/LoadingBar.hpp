#pragma once

#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"

namespace ff {

// The loading screen's progress bar: a track, a fill that grows from the track's left edge, and
// an optional marker that travels with it. Values above 98 are not drawn, so the bar never looks
// quite full.
class LoadingBar final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "LoadingBar";
  static constexpr float kLargestDrawn = 98;

  float Value() const { return value; }
  void Value(float v);

  engine::Handle<engine::Image> LoadingPlaceholder;
  engine::Handle<engine::Image> LoadingFill;
  engine::Handle<engine::Image> LoadingIndicator;

  float barWidth = 0;
  float indicatorPosX = 0;

  void declareRefs(engine::RefBinder& refs) override;
  void describe(engine::NodeFacts& facts) const override;
  bool wantsUpdate() const override { return false; }

 protected:
  void onEnable() override;

 private:
  void draw(float v);
  void setFillWidth(float width);

  float value = 0;
  float fillLeft_ = 0;  // the fill keeps its left edge where the layout put it
};

}  // namespace ff
