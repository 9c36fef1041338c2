#pragma once

#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"

#include <vector>

namespace ff {

// A gauge of stacked segments over one background: bar i ends where the sum of values 0..i ends,
// redrawn every frame from `values`, which controllers write. Each bar keeps its left edge.
class BarControl final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "BarControl";

  float maxValue = 100;
  std::vector<float> values;
  std::vector<engine::Handle<engine::GameObject>> valueBars;
  float lengOfBackGround = 0;
  float lengthPerValue = 0;

  void configure(const engine::Settings& settings) override;
  void declareRefs(engine::RefBinder& refs) override;

 protected:
  void onEnable() override;
  void update(double deltaSeconds) override;

 private:
  std::vector<float> lefts_;
};

}  // namespace ff
