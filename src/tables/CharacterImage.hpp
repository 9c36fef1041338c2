#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ff {

// The pictures of a warrior by its hero type: six fixed tables with the same five keys ("Aidens",
// "Dylan", "Dion", "Knox", "Jez", the five rarities from common to legendary). Any other key, the
// empty one included, finds nothing, and the caller then leaves its picture as it is.
class CharacterImage {
 public:
  // One hero type and its six pictures (sprite resource paths).
  struct Pictures {
    std::string_view heroType;
    std::string_view icon;            // list rows
    std::string_view imageDetail;     // the framed card of a detail view
    std::string_view imageHome;       // the whole figure
    std::string_view pedestal;
    std::string_view thumbnailSmall;  // match-history rows
    std::string_view thumbnailBig;    // the combat avatar and result
  };

  static std::optional<std::string> GetCharacterIcon(std::string_view heroType);
  static std::optional<std::string> GetCharacterImageDetail(std::string_view heroType);
  static std::optional<std::string> GetCharacterImageHome(std::string_view heroType);
  static std::optional<std::string> GetCharacterPedestal(std::string_view heroType);
  static std::optional<std::string> GetCharacterThumbnailSmall(std::string_view heroType);
  static std::optional<std::string> GetCharacterThumbnailBig(std::string_view heroType);

  // Every row, for the check that each picture has its file.
  static std::span<const Pictures> all();
};

}  // namespace ff
