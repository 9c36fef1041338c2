#include "engine/JsonValue.hpp"
#include "engine/Resources.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

namespace ff {
namespace {

// Recurses through arrays and object values, adding matches to out. Object keys are not looked at,
// and the set keeps a path used in many layouts from being checked twice.
void collect(const engine::JsonValue& value, std::set<std::string>& out) {
  switch (value.kind()) {
    case engine::JsonValue::Kind::String:
      // rfind with position 0 can match only at the start, so this is a prefix test.
      if (value.asString().rfind("Sprites/", 0) == 0 || value.asString().rfind("sound/", 0) == 0) {
        out.insert(value.asString());
      }
      break;
    case engine::JsonValue::Kind::Array:
      for (const auto& item : value.asArray()) collect(item, out);
      break;
    case engine::JsonValue::Kind::Object:
      for (const auto& [key, item] : value.asObject()) collect(item, out);
      break;
    default:
      break;
  }
}

// Every picture and sound that a scene layout or a template names has its file.
TEST(AssetsTest, EveryNamedSpriteAndSoundExists) {
  const std::filesystem::path assets = std::string(FF_SOURCE_DIR) + "/assets";
  std::set<std::string> named;
  for (const char* folder : {"layouts", "Prefabs"}) {
    // Templates and animator controllers may sit in folders of their own (Prefabs/Grass).
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
      if (entry.path().extension() != ".json") continue;
      auto text = engine::Resources::readFile(entry.path());
      ASSERT_TRUE(text) << entry.path();
      collect(engine::JsonValue::parse(*text), named);
    }
  }
  // With no names gathered, the loop below would pass without checking a file.
  EXPECT_FALSE(named.empty());
  engine::Resources resources(assets);
  for (const std::string& path : named) {
    const bool found = path.rfind("sound/", 0) == 0 ? resources.soundFile(path).has_value()
                                                    : resources.spriteFile(path).has_value();
    EXPECT_TRUE(found) << path;
  }
}

// The client's SVG reader draws shapes, paths and gradients but no text: a mark written as <text>
// would leave its icon blank, so every picture draws its marks as shapes.
TEST(AssetsTest, NoPictureDrawsText) {
  const std::filesystem::path sprites = std::string(FF_SOURCE_DIR) + "/assets/Sprites";
  int read = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sprites)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    ++read;
    EXPECT_EQ(text.str().find("<text"), std::string::npos) << entry.path();
  }
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace ff
