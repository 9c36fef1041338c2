/*
 * Looks up sprite paths by weather name in two constant tables, one for plates and one for lands.
 */
#include "tables/BgImageWeather.hpp"

#include "tables/KeyTable.hpp"

namespace ff {
namespace {

// Both tables list the same three names; a new weather needs a row in each and a larger row count.
constexpr KeyTable<3> kPlates{{{
    {"Good Weather", "Sprites/Button_BG_Green"},
    {"Bad Weather", "Sprites/BG_Proces_Result"},
    {"Normal Weather", "Sprites/Button_BG_New"},
}}};

constexpr KeyTable<3> kLands{{{
    {"Good Weather", "Sprites/land_normal_new_3"},
    {"Bad Weather", "Sprites/bad_land_new"},
    {"Normal Weather", "Sprites/land_normal_new_2"},
}}};

}  // namespace

std::optional<std::string> BgImageWeather::GetBgImageWeather(std::string_view effectName) {
  return kPlates.find(effectName);
}

std::optional<std::string> BgImageWeather::GetBgLand(std::string_view effectName) { return kLands.find(effectName); }

}  // namespace ff
