/*
 * Finds an item's picture by scanning a constant table of code and path pairs, which all() exposes
 * whole. The array size is written out, so a new item needs both its row and a higher count.
 */
#include "tables/ItemImage.hpp"

#include <array>

namespace ff {
namespace {

// The paths are the game's resource keys, letter for letter ("Gold_stone", "Icon_Bag").
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kItems = {{
    {"DU_SA_KA", "Sprites/duska"},
    {"TUI_TIEN", "Sprites/Icon_Bag"},
    {"BLUE_STONE", "Sprites/BLUE_STONE"},
    {"VEXO", "Sprites/VEXO"},
    {"HAT_GIONG", "Sprites/seed"},
    {"DA_VANG", "Sprites/Gold_stone"},
    {"SKILL_BOOK", "Sprites/SKILL_BOOK"},
    {"DA_DO", "Sprites/DA_DO"},
    {"SEED_WORLD", "Sprites/SEED_WORLD"},
    {"GEN2", "Sprites/GEN2"},
    {"GEN1", "Sprites/GEN1"},
    {"ZK", "Sprites/ZK"},
    {"BNB", "Sprites/BNB"},
    {"GEN1_EGG", "Sprites/GEN1_EGG"},
}};

}  // namespace

// The scan stops at the first equal code, so a code entered twice would show the picture of its
// upper row.
std::optional<std::string> ItemImage::GetItemImage(std::string_view itemCode) {
  for (const auto& [code, path] : kItems) {
    if (code == itemCode) return std::string(path);
  }
  return std::nullopt;
}

std::span<const std::pair<std::string_view, std::string_view>> ItemImage::all() { return kItems; }

}  // namespace ff
