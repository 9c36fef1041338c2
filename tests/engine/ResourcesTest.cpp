#include "log/Log.hpp"
#include "engine/Resources.hpp"
#include "EngineFixture.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ff::engine {
namespace {

// Downloaded pictures live in their cache folder, found through their "Remote/<hash>" path with
// whatever picture extension they were stored under; a picture not there yet is no warning.
TEST(ResourcesTest, MountedPicturesAreFoundInTheirOwnFolderWithoutWarnings) {
  testing::LogCapture capture;
  const test::TempFolder cache("ff-pictures");
  std::ofstream(cache / "abc123.jpg") << "jpeg";
  Resources resources(std::string(FF_SOURCE_DIR) + "/assets");
  resources.mountPictures("Remote", cache.path());
  EXPECT_EQ(resources.spriteFile("Remote/abc123"), cache / "abc123.jpg");
  EXPECT_EQ(resources.spriteFile("Remote/not-yet"), std::nullopt);
  EXPECT_EQ(resources.spriteFile("Remote/../abc123"), std::nullopt);
  EXPECT_FALSE(capture.contains("not-yet"));
  EXPECT_EQ(resources.spriteFile("Sprites/NoSuchSprite"), std::nullopt);
  EXPECT_TRUE(capture.contains("NoSuchSprite"));
}

}  // namespace
}  // namespace ff::engine
