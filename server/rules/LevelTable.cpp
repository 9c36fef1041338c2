/*
 * Keeps the level steps in one constant table, which both the automatic and the manual climb read.
 */
#include "rules/LevelTable.hpp"

#include <array>

namespace ff::server {

namespace {

// Levels must run from 1 without gaps, because levelUpExp uses level - 1 as the index.
constexpr std::array<LevelRow, 10> kRows{{
    {1, "Sprout", 100},
    {2, "Seedling", 200},
    {3, "Grower", 350},
    {4, "Farmer", 550},
    {5, "Ranger", 800},
    {6, "Keeper", 1100},
    {7, "Warden", 1450},
    {8, "Champion", 1850},
    {9, "Master", 2300},
    {10, "Legend", 2800},
}};

}  // namespace

std::span<const LevelRow> LevelTable::rows() { return kRows; }

int LevelTable::maxLevel() { return kRows.back().level; }

int LevelTable::levelUpExp(int level) {
  if (level < 1) level = 1;
  if (level > maxLevel()) level = maxLevel();
  return kRows[static_cast<std::size_t>(level - 1)].levelUpExp;
}

LevelTable::Progress LevelTable::gain(Progress from, int exp) {
  // A negative gain counts as zero. Level 1 with 50 plus 300 makes 350, which pays 100 and then
  // 200 and ends at level 3 with 50.
  Progress at{from.level, from.exp + (exp > 0 ? exp : 0)};
  while (canUpgrade(at)) at = upgrade(at);
  return at;
}

LevelTable::Progress LevelTable::upgrade(Progress at) {
  if (!canUpgrade(at)) return at;
  return {at.level + 1, at.exp - levelUpExp(at.level)};
}

}  // namespace ff::server
