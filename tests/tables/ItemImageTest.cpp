#include "engine/Resources.hpp"
#include "tables/ItemImage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ff {
namespace {

// Every item code of the game, with the picture path it is known by (the game's own spelling).
TEST(ItemImageTest, EachItemCodeFindsItsPicture) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"DU_SA_KA", "Sprites/duska"},       {"TUI_TIEN", "Sprites/Icon_Bag"},    {"BLUE_STONE", "Sprites/BLUE_STONE"},
      {"VEXO", "Sprites/VEXO"},            {"HAT_GIONG", "Sprites/seed"},       {"DA_VANG", "Sprites/Gold_stone"},
      {"SKILL_BOOK", "Sprites/SKILL_BOOK"}, {"DA_DO", "Sprites/DA_DO"},          {"SEED_WORLD", "Sprites/SEED_WORLD"},
      {"GEN2", "Sprites/GEN2"},            {"GEN1", "Sprites/GEN1"},            {"ZK", "Sprites/ZK"},
      {"BNB", "Sprites/BNB"},              {"GEN1_EGG", "Sprites/GEN1_EGG"},
  };
  for (const auto& [code, path] : cases) EXPECT_EQ(ItemImage::GetItemImage(code), path) << code;
  EXPECT_EQ(ItemImage::all().size(), cases.size());
}

TEST(ItemImageTest, CodesMatchExactlyAndAnUnknownOneFindsNothing) {
  for (const char* code : {"", "gen2", "Gen2", "GEN2 ", " GEN2", "GEN", "GEN1_EG", "SUNWHEAT", "duska"}) {
    EXPECT_FALSE(ItemImage::GetItemImage(code).has_value()) << '"' << code << '"';
  }
}

// No item is ever drawn as the missing-picture placeholder.
TEST(ItemImageTest, EveryPictureHasItsFile) {
  engine::Resources resources(std::string(FF_SOURCE_DIR) + "/assets");
  for (const auto& [code, path] : ItemImage::all()) {
    EXPECT_TRUE(resources.spriteFile(std::string(path)).has_value()) << code << " " << path;
  }
}

}  // namespace
}  // namespace ff
