#pragma once

#include "engine/Animator.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"

namespace ff {

// Plays the animations of one warrior figure of the combat screen on its animator (`character`).
class CharacterCommonController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "CharacterCommonController";
  static constexpr std::string_view kIdle = "idle";
  static constexpr std::string_view kVictory = "victory";
  static constexpr std::string_view kLose = "lose";
  static constexpr std::string_view kDice = "Base Layer.dice";

  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  void Idle() { play(kIdle); }
  void Victory() { play(kVictory); }
  void Lose() { play(kLose); }
  void Dice() { play(kDice); }

 private:
  void play(std::string_view state);

  engine::Handle<engine::Animator> character_;
};

}  // namespace ff
