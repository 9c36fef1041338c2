/*
 * Checks the lookup from a hero type to its six picture paths, with each test looping over one
 * shared list of getters so that all six face the same questions. Literal paths are compared
 * first, then near-miss keys must come back empty, and finally the table's own rows are followed
 * to picture files under the assets folder.
 */
#include "engine/Resources.hpp"
#include "tables/CharacterImage.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ff {
namespace {

using Getter = std::function<std::optional<std::string>(std::string_view)>;

// Built once, on the first call, and shared by reference afterwards. The order matters: position i
// here is compared with `paths[i]` of each case, so a getter inserted in the middle needs a path
// at the same place in every case.
const std::vector<std::pair<const char*, Getter>>& getters() {
  static const std::vector<std::pair<const char*, Getter>> all = {
      {"GetCharacterIcon", CharacterImage::GetCharacterIcon},
      {"GetCharacterImageDetail", CharacterImage::GetCharacterImageDetail},
      {"GetCharacterImageHome", CharacterImage::GetCharacterImageHome},
      {"GetCharacterPedestal", CharacterImage::GetCharacterPedestal},
      {"GetCharacterThumbnailSmall", CharacterImage::GetCharacterThumbnailSmall},
      {"GetCharacterThumbnailBig", CharacterImage::GetCharacterThumbnailBig},
  };
  return all;
}

// The game's resource keys are kept as the game spells them, irregular letter case and all.
TEST(CharacterImageTest, EachHeroTypeFindsItsPicturesByTheGamesOwnPaths) {
  struct Case {
    const char* heroType;
    std::vector<std::string_view> paths;  // in the order of getters()
  };
  const std::vector<Case> cases = {
      {"Aidens", {"Sprites/common_avatar", "Sprites/Frame_common", "Sprites/common", "Sprites/base_common",
                  "Sprites/Thumbnail_Warrior_Small_Common", "Sprites/Thumbnail_Warrior_Big_Common"}},
      {"Dion", {"Sprites/rare_avatar", "Sprites/Frame_Rare", "Sprites/rare", "Sprites/base_Rare",
                "Sprites/Thumbnail_Warrior_Small_Rare", "Sprites/Thumbnail_Warrior_Big_Rare"}},
      {"Jez", {"Sprites/legendary_avatar", "Sprites/Frame_Legenary", "Sprites/legend", "Sprites/base_Legend",
               "Sprites/Thumbnail_Warrior_Small_Legend", "Sprites/Thumbnail_Warrior_Big_Legend"}},
  };
  for (const Case& c : cases) {
    // The bound comes from the getters, not from the paths, so each case must list six paths; a
    // shorter list would be read past its end.
    for (std::size_t i = 0; i < getters().size(); ++i) {
      // An empty optional compares unequal to any path, so an unknown hero type is reported as a
      // mismatch here and nothing is dereferenced.
      EXPECT_EQ(getters()[i].second(c.heroType), c.paths[i]) << c.heroType << " " << getters()[i].first;
    }
  }
}

TEST(CharacterImageTest, AnyOtherKeyFindsNothing) {
  // Differences of letter case and a trailing space are refused, and so are rarity words, which
  // occur in picture paths but are not hero types.
  for (const char* key : {"", "aidens", "AIDENS", "Aidens ", "Zed", "Common", "Legendary"}) {
    for (const auto& [name, get] : getters()) EXPECT_FALSE(get(key).has_value()) << name << " \"" << key << "\"";
  }
}

// Every picture the table names has its file, so no warrior is ever drawn as a placeholder.
TEST(CharacterImageTest, EveryPictureHasItsFile) {
  engine::Resources resources(std::string(FF_SOURCE_DIR) + "/assets");
  // Without a fixed count, an empty table would pass the loop below with nothing checked. A new
  // row has to raise this number.
  ASSERT_EQ(CharacterImage::all().size(), 5u);
  for (const CharacterImage::Pictures& row : CharacterImage::all()) {
    for (const auto& [name, get] : getters()) {
      const auto path = get(row.heroType);
      // Asserted rather than expected, because the next line dereferences the optional; a missing
      // file below only records a failure, so the loop goes on to report the others.
      ASSERT_TRUE(path.has_value()) << row.heroType << " " << name;
      EXPECT_TRUE(resources.spriteFile(std::string(*path)).has_value()) << *path;
    }
  }
}

}  // namespace
}  // namespace ff
