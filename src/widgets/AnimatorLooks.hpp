#pragma once

#include "engine/Behaviour.hpp"
#include "engine/Geometry.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ff {

// Draws the animation states of the Animator on its object: each named state has a picture for
// the object's image and a motion played around the object's place in the layout (a figure
// breathes while idle, shakes while rolling its dice, hops after a victory and slumps after a
// defeat). A state without a look leaves the object as the last look left it.
//
//   {"type": "AnimatorLooks", "looks": {"idle": {"sprite": "Sprites/common", "motion": "breathe"},
//                                        "victory": {"sprite": "Sprites/Combat/Common_Victory", "motion": "hop"}}}
class AnimatorLooks final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "AnimatorLooks";

  enum class Motion { Still, Breathe, Shake, Hop, Slump };
  struct Look {
    std::string state;
    std::string sprite;  // empty: the picture stays
    Motion motion = Motion::Still;
  };

  const std::vector<Look>& looks() const { return looks_; }

  void configure(const engine::Settings& settings) override;
  void update(double deltaSeconds) override;

 protected:
  void onEnable() override;

 private:
  const Look* find(std::string_view state) const;

  std::vector<Look> looks_;
  // The object's place in the layout, which every motion returns to.
  engine::Vec3 basePosition_;
  engine::Vec3 baseScale_{1, 1, 1};
  float baseRotation_ = 0;
  bool placed_ = false;
};

}  // namespace ff
