/*
 * Runs four string lookups, for land pictures, weather pictures and weather sounds, through the
 * same two loops by describing each as a row with its function and keys. One loop follows each key
 * to an asset file, the other alters the keys slightly and expects nothing back. A few literal
 * paths at the end tie particular keys to particular files.
 */
#include "engine/Resources.hpp"
#include "tables/BgImageWeather.hpp"
#include "tables/ImageLand.hpp"
#include "tables/SoundWeather.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ff {
namespace {

using Lookup = std::function<std::optional<std::string>(std::string_view)>;

// The keys are written out by hand, so a key that a lookup gains later is tested only once it is
// added to its row.
struct Table {
  const char* name;
  Lookup lookup;
  std::vector<std::string> keys;
};

std::vector<Table> tables() {
  return {
      {"ImageLand", ImageLand::GetImageLand, {"spring", "summer", "autumn", "winter"}},
      {"GetBgImageWeather", BgImageWeather::GetBgImageWeather, {"Good Weather", "Bad Weather", "Normal Weather"}},
      {"GetBgLand", BgImageWeather::GetBgLand, {"Good Weather", "Bad Weather", "Normal Weather"}},
      {"SoundWeather", SoundWeather::GetSoundWeather, {"normal", "good", "bad", "default"}},
  };
}

// Every key of every table gives a picture or sound that has its file, and different keys give
// different files.
TEST(PictureTablesTest, EveryKeyGivesAFileOfItsOwn) {
  engine::Resources resources(std::string(FF_SOURCE_DIR) + "/assets");
  for (const Table& table : tables()) {
    std::vector<std::string> paths;
    for (const std::string& key : table.keys) {
      const std::optional<std::string> path = table.lookup(key);
      // Stops the test at the first key without a path, since the lines below dereference it.
      ASSERT_TRUE(path) << table.name << " " << key;
      // `rfind` with position 0 can match only at the start, so this is a prefix test:
      // "sound/land-am-thanh-nen" is looked up as a sound, "Sprites/winter_land" as a sprite.
      const bool found = path->rfind("sound/", 0) == 0 ? resources.soundFile(*path).has_value()
                                                       : resources.spriteFile(*path).has_value();
      EXPECT_TRUE(found) << table.name << " " << key << " -> " << *path;
      // Counted before the path is added, or each path would find itself. The list starts afresh
      // for each table, so two tables may share a file.
      EXPECT_EQ(std::count(paths.begin(), paths.end(), *path), 0) << table.name << " " << *path;
      paths.push_back(*path);
    }
  }
}

// Keys match exactly: another letter case, a space more or an empty key finds nothing.
TEST(PictureTablesTest, KeysMatchExactly) {
  for (const Table& table : tables()) {
    for (const std::string& key : table.keys) {
      std::string upper = key;
      // The cast to unsigned char is needed because `toupper` is undefined for negative values
      // other than EOF, which a plain char can hold.
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      std::string lower = key;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (const std::string& other : {upper, lower, key + " ", " " + key}) {
        // A variant can equal the key itself: "spring" is already lower case, so that one is
        // skipped, while "Good Weather" differs in all four.
        if (other != key) {
          EXPECT_FALSE(table.lookup(other)) << table.name << " '" << other << "'";
        }
      }
    }
    EXPECT_FALSE(table.lookup("")) << table.name;
  }
  // The loops would not notice two keys of one table with their paths swapped; these exact values
  // would, for the keys named here.
  EXPECT_EQ(BgImageWeather::GetBgLand("Good Weather"), "Sprites/land_normal_new_3");
  EXPECT_EQ(SoundWeather::GetSoundWeather("good"), "sound/land-am-thanh-nen");
  EXPECT_EQ(ImageLand::GetImageLand("winter"), "Sprites/winter_land");
}

}  // namespace
}  // namespace ff
