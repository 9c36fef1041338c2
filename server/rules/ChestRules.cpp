/*
 * Defines the two chests and works out what an opening yields and how many openings a player's
 * keys and the daily limit allow.
 */
#include "rules/ChestRules.hpp"

#include <algorithm>
#include <array>

namespace ff::server {

namespace {

// The last column is the weight of a draw. The weights here add up to 100, so each reads as a
// percentage, but draw() sums them itself and accepts any positive total.
constexpr std::array<ChestReward, 5> kRubyRewards{{
    {"HAT_GIONG", 2, 5, 35},
    {"BLUE_STONE", 1, 1, 20},
    {"TUI_TIEN", 1, 1, 20},
    {"GEN1", 1, 2, 20},
    {"DA_DO", 1, 1, 5},
}};

constexpr std::array<ChestReward, 5> kAmethystRewards{{
    {"GEN1", 2, 3, 35},
    {"DA_VANG", 1, 1, 20},
    {"SKILL_BOOK", 1, 1, 20},
    {"TUI_TIEN", 1, 2, 15},
    {"GEN2", 1, 1, 10},
}};

constexpr ChestSpec kRuby{1, "ruby", "Ruby Chest", "Seeds, stones and egg parts.", 5, 10, kRubyRewards};
constexpr ChestSpec kAmethyst{2, "amethyst", "Amethyst Chest", "Rare stones, books and eggs.", 10, 5,
                              kAmethystRewards};

}  // namespace

const ChestSpec& ChestRules::ruby() { return kRuby; }
const ChestSpec& ChestRules::amethyst() { return kAmethyst; }

const ChestSpec* ChestRules::byId(int id) {
  if (id == kRuby.id) return &kRuby;
  if (id == kAmethyst.id) return &kAmethyst;
  return nullptr;
}

ChestDraw ChestRules::draw(const ChestSpec& chest, RandomSource& random) {
  int total = 0;
  for (const auto& reward : chest.rewards) total += reward.weight;
  int roll = static_cast<int>(random.below(static_cast<std::uint32_t>(total)));
  // Each step takes the weight off the roll until it falls inside one. A ruby roll of 60 becomes
  // 25, then 5, which is below 20 and picks the third reward, "TUI_TIEN".
  for (const auto& reward : chest.rewards) {
    if (roll < reward.weight) return {reward.itemCode, random.between(reward.minQuantity, reward.maxQuantity)};
    roll -= reward.weight;
  }
  const auto& first = chest.rewards.front();
  return {first.itemCode, first.minQuantity};
}

int ChestRules::leftToday(const ChestSpec& chest, int openedToday) {
  return std::max(0, chest.maxOpenDay - openedToday);
}

int ChestRules::openable(const ChestSpec& chest, long long keys, int openedToday) {
  if (keys <= 0) return 0;
  const long long byKeys = keys / chest.keyNumber;
  // The smaller count is chosen in long long, so a huge number of keys cannot overflow the int
  // result.
  return static_cast<int>(std::min<long long>(byKeys, leftToday(chest, openedToday)));
}

}  // namespace ff::server
