/*
 * Looks the sound key up in a constant table, where "default" is a key like the others and not a
 * fallback for unknown ones.
 */
#include "tables/SoundWeather.hpp"

#include "tables/KeyTable.hpp"

namespace ff {
namespace {

constexpr KeyTable<4> kSounds{{{
    {"normal", "sound/land-thoi-tiet-binh-thuong"},
    {"good", "sound/land-am-thanh-nen"},
    {"bad", "sound/land-thoi-tiet-xau"},
    {"default", "sound/land-thoi-tiet-tot"},
}}};

}  // namespace

std::optional<std::string> SoundWeather::GetSoundWeather(std::string_view type) { return kSounds.find(type); }

}  // namespace ff
