/*
 * Drives one engine through a series of stored quality values and checks the scale quality it
 * draws with after a frame.
 */
#include "app/GraphicQuality.hpp"
#include "engine/Engine.hpp"
#include "models/Config.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace ff {
namespace {

TEST(GraphicQualityTest, TheDrawingFollowsTheStoredQualityFromTheNextFrame) {
  engine::EngineOptions options;
  options.assets = std::string(FF_SOURCE_DIR) + "/assets";
  options.prefsStorage = engine::PrefsStorage::Memory;
  engine::Engine engine(options);
  GraphicQuality::follow(engine);
  using engine::ScaleQuality;
  struct Case {
    std::optional<float> stored;  // none: the key is missing
    ScaleQuality drawn;
  };
  // The rows share one engine, so their order counts: 0.2 leaves Nearest behind, and only a real
  // return to the default makes the last row Linear. The pair 0.49 and 0.5 pins the threshold,
  // with 0.5 itself on the Linear side.
  const Case cases[] = {
      {std::nullopt, ScaleQuality::Linear}, {0.0f, ScaleQuality::Nearest}, {0.49f, ScaleQuality::Nearest},
      {0.5f, ScaleQuality::Linear},         {1.0f, ScaleQuality::Linear},  {0.2f, ScaleQuality::Nearest},
      // A sign-in empties the preferences: the default applies again.
      {std::nullopt, ScaleQuality::Linear},
  };
  for (const Case& c : cases) {
    if (c.stored) {
      engine.prefs().setFloat(Config::GRAPIC_QUALITY, *c.stored);
    } else {
      engine.prefs().deleteAll();
    }
    // The stored value is picked up by a frame, not by the write.
    engine.runFrame();
    EXPECT_EQ(engine.scaleQuality(), c.drawn) << (c.stored ? *c.stored : -1);
  }
}

}  // namespace
}  // namespace ff
