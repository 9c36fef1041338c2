#pragma once

#include "rules/RandomSource.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ff::server {

// The five hero types; each fixes the rarity, the starting statistics and the energy.
struct HeroSpec {
  int heroId;
  std::string_view heroType;
  std::string_view rarity;
  int hp;
  int attack;
  int defend;
  int speed;
  int energy;           // battles a recharge grants
  int summonWeight;     // share when an egg hatches
};

struct WarriorStats {
  int hp;
  int attack;
  int defend;
  int speed;
};

class WarriorRules {
 public:
  static constexpr int kNameMaxCodePoints = 20;
  static constexpr long long kRechargeFeeCents = 2000;
  static constexpr int kMaxEquippedItems = 6;

  static std::span<const HeroSpec> heroes();
  static const HeroSpec* hero(std::string_view heroType);
  // Rarer types hatch less often.
  static const HeroSpec& rollHero(RandomSource& random);

  // Each level adds to every statistic.
  static WarriorStats levelUp(WarriorStats stats);

  // The name as it will be stored: trimmed, 1 to 20 code points, valid UTF-8 without control
  // characters; nullopt when the name is not acceptable.
  static std::optional<std::string> cleanName(std::string_view name);
};

}  // namespace ff::server
