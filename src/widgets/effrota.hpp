#pragma once

#include "engine/Behaviour.hpp"

namespace ff {

// A spinning decoration: turns clockwise at 100 degrees per second of game time.
class effrota final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "effrota";
  static constexpr float kDegreesPerSecond = -100;

 protected:
  void update(double deltaSeconds) override;
};

}  // namespace ff
