#pragma once

#include "engine/Animator.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"

namespace ff {

// Plays the animations of the enemy figure of the combat screen on its animator (`monster`).
class MonsterCommonController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "MonsterCommonController";
  static constexpr std::string_view kIdle = "Hac_idle";
  static constexpr std::string_view kVictory = "Hac_victory";
  static constexpr std::string_view kLose = "Hac_lose";
  static constexpr std::string_view kDice = "Hac_dice";

  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  void Idle() { play(kIdle); }
  void Victory() { play(kVictory); }
  void Lose() { play(kLose); }
  void Dice() { play(kDice); }

 private:
  void play(std::string_view state);

  engine::Handle<engine::Animator> monster_;
};

}  // namespace ff
