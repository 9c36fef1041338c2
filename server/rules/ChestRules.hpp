#pragma once

#include "rules/RandomSource.hpp"

#include <span>
#include <string_view>

namespace ff::server {

struct ChestReward {
  std::string_view itemCode;
  int minQuantity;
  int maxQuantity;
  int weight;
};

struct ChestSpec {
  int id;
  std::string_view kind;  // "ruby" or "amethyst"
  std::string_view title;
  std::string_view info;
  int keyNumber;
  int maxOpenDay;
  std::span<const ChestReward> rewards;
};

struct ChestDraw {
  std::string_view itemCode;
  int quantity;
};

// Reward chests: each opening costs keys and each kind may be opened a few times per day.
class ChestRules {
 public:
  static const ChestSpec& ruby();
  static const ChestSpec& amethyst();
  static const ChestSpec* byId(int id);

  static ChestDraw draw(const ChestSpec& chest, RandomSource& random);
  // How many chests one open-all call opens: as many as the keys pay for and today allows.
  static int openable(const ChestSpec& chest, long long keys, int openedToday);
  static int leftToday(const ChestSpec& chest, int openedToday);
  static long long dayOf(long long unixSeconds) { return unixSeconds >= 0 ? unixSeconds / 86400 : -1; }
};

}  // namespace ff::server
