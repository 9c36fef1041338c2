#pragma once

#include <span>
#include <string_view>

namespace ff::server {

// The "maps-level" table: experience needed to leave each level. Lands, players and warriors all
// climb the same table; the last level is the highest one can reach.
struct LevelRow {
  int level;
  std::string_view title;
  int levelUpExp;
};

class LevelTable {
 public:
  static std::span<const LevelRow> rows();
  static int maxLevel();
  // Experience needed to leave `level`; the top level's value for anything above it.
  static int levelUpExp(int level);

  struct Progress {
    int level;
    int exp;
  };
  // Adds experience and climbs every level it pays for (lands level up on their own).
  static Progress gain(Progress from, int exp);
  // Players and warriors climb by hand, one level per upgrade, once the experience is there.
  static bool canUpgrade(Progress at) { return at.level < maxLevel() && at.exp >= levelUpExp(at.level); }
  static Progress upgrade(Progress at);
};

}  // namespace ff::server
