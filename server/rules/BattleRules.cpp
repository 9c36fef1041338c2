/*
 * Plays a battle by summing the dice of both sides and then choosing the result and its rewards
 * from the totals alone.
 */
#include "rules/BattleRules.hpp"

namespace ff::server {

BattleOutcome BattleRules::fight(RandomSource& random) {
  // The empty braces zero the totals, which the loop then adds to.
  BattleOutcome outcome{};
  for (auto& round : outcome.rounds) {
    round.characterRoll = random.between(1, 6);
    round.enemyRoll = random.between(1, 6);
    outcome.characterTotal += round.characterRoll;
    outcome.enemyTotal += round.enemyRoll;
  }
  if (outcome.characterTotal > outcome.enemyTotal) {
    outcome.result = BattleResult::Win;
    outcome.keyPoint = kWinKeys;
    outcome.expPoint = kWinExp;
  } else if (outcome.characterTotal == outcome.enemyTotal) {
    // Rolls of 4, 2, 6 against 3, 3, 6 give 12 each: a draw, worth one key and 15 experience.
    outcome.result = BattleResult::Draw;
    outcome.keyPoint = kDrawKeys;
    outcome.expPoint = kDrawExp;
  } else {
    outcome.result = BattleResult::Lose;
    outcome.keyPoint = 0;
    outcome.expPoint = kLoseExp;
  }
  return outcome;
}

std::string_view BattleRules::resultText(BattleResult result) {
  switch (result) {
    case BattleResult::Win:
      return "WIN";
    case BattleResult::Draw:
      return "DRAW";
    case BattleResult::Lose:
      return "LOSE";
  }
  return "LOSE";
}

}  // namespace ff::server
