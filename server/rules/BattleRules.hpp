#pragma once

#include "rules/RandomSource.hpp"

#include <array>
#include <string_view>

namespace ff::server {

struct DiceRound {
  int characterRoll;
  int enemyRoll;
};

enum class BattleResult { Win, Draw, Lose };

struct BattleOutcome {
  std::array<DiceRound, 3> rounds;
  BattleResult result;
  int characterTotal;
  int enemyTotal;
  int keyPoint;
  int expPoint;
};

// One arena battle: three rounds of one die each for the warrior and the enemy; the higher total
// wins. A battle costs one energy; wins and draws earn keys, every battle earns experience.
class BattleRules {
 public:
  static constexpr int kRounds = 3;
  static constexpr int kWinKeys = 3;
  static constexpr int kDrawKeys = 1;
  static constexpr int kWinExp = 30;
  static constexpr int kDrawExp = 15;
  static constexpr int kLoseExp = 5;
  // A cap on one fight-all call, whatever energy a warrior holds.
  static constexpr int kMaxBattlesPerCall = 50;

  static BattleOutcome fight(RandomSource& random);
  static std::string_view resultText(BattleResult result);
  static int battlesLeft(int energy, int usedEnergy) { return energy > usedEnergy ? energy - usedEnergy : 0; }
};

}  // namespace ff::server
