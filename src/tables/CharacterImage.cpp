/*
 * Answers every question about a hero type's pictures from one constant table, with a row for each
 * type and a column for each picture. The six getters differ only in the column they hand to
 * lookup(), so they accept the same keys and miss on the same ones. A further hero type needs one
 * more row and a larger array size; the getters and all() then pick it up unchanged.
 */
#include "tables/CharacterImage.hpp"

#include <array>

namespace ff {
namespace {

// The paths are the game's resource keys, letter for letter ("Frame_Legenary", "base_Legend").
constexpr std::array<CharacterImage::Pictures, 5> kPictures = {{
    {"Aidens", "Sprites/common_avatar", "Sprites/Frame_common", "Sprites/common", "Sprites/base_common",
     "Sprites/Thumbnail_Warrior_Small_Common", "Sprites/Thumbnail_Warrior_Big_Common"},
    {"Dylan", "Sprites/uncommon_avatar", "Sprites/Frame_Uncommon", "Sprites/uncommon", "Sprites/base_Uncommon",
     "Sprites/Thumbnail_Warrior_Small_Uncommon", "Sprites/Thumbnail_Warrior_Big_Uncommon"},
    {"Dion", "Sprites/rare_avatar", "Sprites/Frame_Rare", "Sprites/rare", "Sprites/base_Rare",
     "Sprites/Thumbnail_Warrior_Small_Rare", "Sprites/Thumbnail_Warrior_Big_Rare"},
    {"Knox", "Sprites/epic_avatar", "Sprites/Frame_Epic", "Sprites/epic", "Sprites/base_Epic",
     "Sprites/Thumbnail_Warrior_Small_Epic", "Sprites/Thumbnail_Warrior_Big_Epic"},
    {"Jez", "Sprites/legendary_avatar", "Sprites/Frame_Legenary", "Sprites/legend", "Sprites/base_Legend",
     "Sprites/Thumbnail_Warrior_Small_Legend", "Sprites/Thumbnail_Warrior_Big_Legend"},
}};

// `column` is a pointer to a member of Pictures, so one scan serves all six getters: "Dion" with
// &Pictures::pedestal stops at the third row and yields "Sprites/base_Rare".
std::optional<std::string> lookup(std::string_view heroType, std::string_view CharacterImage::Pictures::*column) {
  for (const CharacterImage::Pictures& row : kPictures) {
    if (row.heroType == heroType) return std::string(row.*column);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CharacterImage::GetCharacterIcon(std::string_view heroType) {
  return lookup(heroType, &Pictures::icon);
}
std::optional<std::string> CharacterImage::GetCharacterImageDetail(std::string_view heroType) {
  return lookup(heroType, &Pictures::imageDetail);
}
std::optional<std::string> CharacterImage::GetCharacterImageHome(std::string_view heroType) {
  return lookup(heroType, &Pictures::imageHome);
}
std::optional<std::string> CharacterImage::GetCharacterPedestal(std::string_view heroType) {
  return lookup(heroType, &Pictures::pedestal);
}
std::optional<std::string> CharacterImage::GetCharacterThumbnailSmall(std::string_view heroType) {
  return lookup(heroType, &Pictures::thumbnailSmall);
}
std::optional<std::string> CharacterImage::GetCharacterThumbnailBig(std::string_view heroType) {
  return lookup(heroType, &Pictures::thumbnailBig);
}

// The span views the constant table itself, which lives as long as the program, so a caller may
// keep it.
std::span<const CharacterImage::Pictures> CharacterImage::all() { return kPictures; }

}  // namespace ff
