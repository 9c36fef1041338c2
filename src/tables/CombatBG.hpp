#pragma once

#include <optional>
#include <string>

namespace ff {

// The battle ground of the combat screen by the main warrior's level. Levels 2 and 3 have their
// own; any other level finds nothing, and the screen keeps the ground its layout shows.
class CombatBG {
 public:
  static std::optional<std::string> GetCombatBG(int level);
};

}  // namespace ff
