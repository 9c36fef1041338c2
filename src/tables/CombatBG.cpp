/*
 * Matches the level exactly, so level 4 does not fall back to the ground of level 3.
 */
#include "tables/CombatBG.hpp"

namespace ff {

std::optional<std::string> CombatBG::GetCombatBG(int level) {
  switch (level) {
    case 2:
      return "Sprites/Battle_BG_Lv2";
    case 3:
      return "Sprites/Battle_BG_Lv3";
    default:
      return std::nullopt;
  }
}

}  // namespace ff
