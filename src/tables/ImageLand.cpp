/*
 * Looks the season up in a constant table and returns the path as a new string; "Spring" with a
 * capital finds nothing.
 */
#include "tables/ImageLand.hpp"

#include "tables/KeyTable.hpp"

namespace ff {
namespace {

constexpr KeyTable<4> kLands{{{
    {"spring", "Sprites/spring_land"},
    {"summer", "Sprites/summer_land"},
    {"autumn", "Sprites/autumn_land"},
    {"winter", "Sprites/winter_land"},
}}};

}  // namespace

std::optional<std::string> ImageLand::GetImageLand(std::string_view season) { return kLands.find(season); }

}  // namespace ff
