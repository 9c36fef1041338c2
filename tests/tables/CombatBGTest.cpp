#include "engine/Resources.hpp"
#include "tables/CombatBG.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ff {
namespace {

// Levels 2 and 3 have their own battle ground, with a picture in the assets; no other level has.
TEST(CombatBGTest, LevelsTwoAndThreeHaveAGroundAndNoOtherLevelHasOne) {
  engine::Resources resources(std::string(FF_SOURCE_DIR) + "/assets");
  const std::vector<std::pair<int, std::optional<std::string>>> cases = {
      {2, "Sprites/Battle_BG_Lv2"}, {3, "Sprites/Battle_BG_Lv3"}, {1, std::nullopt},
      {0, std::nullopt},           {4, std::nullopt},           {-2, std::nullopt}};
  for (const auto& [level, ground] : cases) {
    EXPECT_EQ(CombatBG::GetCombatBG(level), ground) << level;
    if (ground) {
      EXPECT_TRUE(resources.spriteFile(*ground).has_value()) << *ground;
    }
  }
}

}  // namespace
}  // namespace ff
