#include "app/AssetsFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace ff {
namespace {

// An installed tree (<root>/prefix/bin, <root>/prefix/share/farmfight/assets) and a source tree
// (<root>/source/assets), each with its layouts only when a case asks for them.
TEST(AssetsFolderTest, InstalledAssetsComeFirstThenTheSourceTree) {
  const auto root = std::filesystem::temp_directory_path() / ("ff-assets-" + std::to_string(::getpid()));
  const auto program = root / "prefix" / "bin" / "farmfight";
  const auto installed = root / "prefix" / "share" / "farmfight" / "assets";
  const auto source = root / "source" / "assets";
  struct Case {
    bool installedLayouts;
    bool sourceLayouts;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {true, true, installed},
      {true, false, installed},
      {false, true, source},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(program.parent_path());
    // A folder without layouts (an emptied install) does not count.
    std::filesystem::create_directories(c.installedLayouts ? installed / "layouts" : installed);
    std::filesystem::create_directories(c.sourceLayouts ? source / "layouts" : source);
    EXPECT_EQ(AssetsFolder::find(program, "../share/farmfight/assets", source), c.expected)
        << c.installedLayouts << c.sourceLayouts;
  }
  // A program whose own path is unknown still finds the source tree.
  EXPECT_EQ(AssetsFolder::find({}, "../share/farmfight/assets", source), std::filesystem::path());
  std::filesystem::create_directories(source / "layouts");
  EXPECT_EQ(AssetsFolder::find({}, "../share/farmfight/assets", source), source);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ff
