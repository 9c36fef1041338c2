/*
 * Checks the warrior and battle rules by direct calls, with no server or database. FixedRandom is
 * given its rolls in advance, so a hatch or a whole fight has one known result, and tables of
 * cases run through one loop of checks.
 */
#include "FixedRandom.hpp"
#include "rules/BattleRules.hpp"
#include "rules/WarriorRules.hpp"

#include <gtest/gtest.h>

namespace ff::server {
namespace {

TEST(WarriorRules, NamesAreTrimmedAndLimitedToTwentyCodePoints) {
  struct Case {
    std::string input;
    std::optional<std::string> stored;
  };
  // nullopt means the name is refused. The DROP TABLE name has 32 characters, over the limit in
  // any case, while the 11 of O'Brien; -- are stored unchanged, so quotes and semicolons are
  // allowed.
  const Case cases[] = {
      {"Ember", "Ember"},
      {"  Ember  ", "Ember"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {std::string(20, 'a'), std::string(20, 'a')},
      {std::string(21, 'a'), std::nullopt},
      {"ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ"},  // 20 code points, 40 bytes
      {"火の戦士", "火の戦士"},
      {"tab\there", std::nullopt},
      {std::string("bad\xC3", 4), std::nullopt},
      {std::string("\xC0\xAF", 2), std::nullopt},  // overlong '/'
      {"Robert'); DROP TABLE warriors;--", std::nullopt},
      {"O'Brien; --", "O'Brien; --"},
  };
  for (const auto& c : cases) EXPECT_EQ(WarriorRules::cleanName(c.input), c.stored) << c.input;
}

TEST(WarriorRules, HeroTypesFixRarityAndRarerOnesHatchLessOften) {
  ASSERT_EQ(WarriorRules::heroes().size(), 5u);
  EXPECT_EQ(WarriorRules::hero("Aidens")->rarity, "common");
  EXPECT_EQ(WarriorRules::hero("Jez")->rarity, "legendary");
  EXPECT_EQ(WarriorRules::hero("Nobody"), nullptr);
  // Rolls of 0 and 99 must land on the first and last hero types, common and legendary.
  test::FixedRandom low({0});
  EXPECT_EQ(WarriorRules::rollHero(low).heroType, "Aidens");
  test::FixedRandom high({99});
  EXPECT_EQ(WarriorRules::rollHero(high).heroType, "Jez");
  const auto up = WarriorRules::levelUp({100, 10, 8, 9});
  EXPECT_GT(up.hp, 100);
  EXPECT_GT(up.attack, 10);
}

TEST(BattleRules, ThreeDiceRoundsDecideWinDrawOrLose) {
  struct Case {
    std::vector<std::uint32_t> dice;  // warrior, enemy, warrior, enemy, ... as faces minus one
    BattleResult result;
    int keys;
    int exp;
  };
  // Faces are the numbers plus one. The last case rolls 1-6, 2-2 and 3-3, so the warrior loses 6
  // to 11; the first wins 18 to 3 and the second ties at 8.
  const Case cases[] = {
      {{5, 0, 5, 0, 5, 0}, BattleResult::Win, BattleRules::kWinKeys, BattleRules::kWinExp},
      {{2, 2, 3, 3, 0, 0}, BattleResult::Draw, BattleRules::kDrawKeys, BattleRules::kDrawExp},
      {{0, 5, 1, 1, 2, 2}, BattleResult::Lose, 0, BattleRules::kLoseExp},
  };
  for (const auto& c : cases) {
    test::FixedRandom dice(c.dice);
    const BattleOutcome outcome = BattleRules::fight(dice);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.keyPoint, c.keys);
    EXPECT_EQ(outcome.expPoint, c.exp);
    ASSERT_EQ(outcome.rounds.size(), 3u);
    int warrior = 0;
    for (const auto& round : outcome.rounds) {
      EXPECT_GE(round.characterRoll, 1);
      EXPECT_LE(round.characterRoll, 6);
      warrior += round.characterRoll;
    }
    EXPECT_EQ(outcome.characterTotal, warrior);
  }
  EXPECT_EQ(BattleRules::resultText(BattleResult::Lose), "LOSE");
  EXPECT_EQ(BattleRules::battlesLeft(5, 5), 0);
  // More energy used than held counts as none left, not as -2.
  EXPECT_EQ(BattleRules::battlesLeft(5, 7), 0);
  EXPECT_EQ(BattleRules::battlesLeft(7, 5), 2);
}

}  // namespace
}  // namespace ff::server
