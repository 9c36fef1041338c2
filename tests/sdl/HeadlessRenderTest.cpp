/*
 * Renders a layout without a display, saves it as a PNG, reads the file back and compares single
 * pixels or counts of matching pixels with what the layout should show. Positions are in layout
 * units with the origin at the centre and y upwards, so a 1920 × 1080 picture spans ±960 by ±540.
 * Changes made by taps or by passing time are put through engine frames first, and the next
 * screenshot then shows them.
 */
#include "SdlFixture.hpp"
#include "automation/Driver.hpp"
#include "engine/EngineFixture.hpp"
#include "engine/Scene.hpp"
#include "engine/sdl/Platform.hpp"

#include <gtest/gtest.h>

namespace ff::engine {
namespace {

using testing::Picture;
using testing::Rgb;

constexpr Rgb kSky{0x8E, 0xCA, 0xE6};
constexpr Rgb kRuby{0xD6, 0x22, 0x46};
constexpr Rgb kGold{0xFF, 0xB7, 0x03};
constexpr Rgb kGrass{0x7B, 0xC9, 0x50};
constexpr Rgb kDark{0x2B, 0x2D, 0x42};
constexpr Rgb kCream{0xFF, 0xF4, 0xE0};
constexpr Rgb kMagenta{0xFF, 0x00, 0xFF};
constexpr Rgb kBlue{0x2E, 0x86, 0xDE};
constexpr Rgb kPurple{0x8E, 0x44, 0xAD};

// The test layout drawn headless with no display (SDL's software renderer into an offscreen
// picture), through the same screenshot path the driver uses.
class HeadlessRenderTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can rely on an active scene
  // that has been through one frame.
  void SetUp() override {
    ASSERT_TRUE(engine_.scenes().loadNow("RenderScene"));
    engine_.runFrame();
  }
  // Uses EXPECT because gtest's ASSERT macros work only in functions returning void. A failed
  // screenshot therefore still returns a Picture, which is why some callers assert valid() before
  // reading pixels. Calls with the same leaf overwrite the same file.
  Picture shot(const std::string& leaf = "shot.png") {
    std::string error;
    EXPECT_TRUE(platform_.screenshot(assets_.file(leaf), error)) << error;
    Picture picture(assets_.file(leaf));
    EXPECT_TRUE(picture.valid());
    EXPECT_EQ(picture.width(), 1920);
    EXPECT_EQ(picture.height(), 1080);
    return picture;
  }
  GameObject& object(std::string_view path) { return *engine_.activeScene()->find(path); }

  testing::LogCapture log_;
  testing::TempAssets assets_;
  Engine engine_{assets_.options()};
  // Holds a reference to engine_, so it must stay declared after it: members are destroyed in
  // reverse order and the platform has to go first.
  Platform platform_{engine_, {.headless = true, .mute = true}};
};

TEST_F(HeadlessRenderTest, PicturesTintOpacityTurnsMirrorsClipsAndPlaceholders) {
  const Picture picture = shot();
  ASSERT_TRUE(picture.valid());
  struct Case {
    const char* what;
    float x, y;
    Rgb expected;
  };
  // The half-opaque colour is the mean of kDark and kSky per channel: red (43 + 142) / 2 is about
  // 0x5C, green (45 + 202) / 2 about 0x7C, blue (66 + 230) / 2 = 0x94. Sums such as 420 - 90 are
  // an object's centre plus an offset: 90 left of the placeholder's centre is still its fill, 99
  // left is already its frame.
  const Case cases[] = {
      {"background", 900, -520, kSky},
      {"SVG picture", -800, 400, kRuby},
      {"tinted white picture", -600, 400, kGold},
      {"half-opaque canvas group", -400, 400, Rgb{0x5C, 0x7C, 0x94}},
      {"turned a quarter counter-clockwise: left half at the bottom", -200, 350, kGrass},
      {"turned: right half on top", -200, 450, kGold},
      {"mirrored by a negative scale: right half on the left", -50, 400, kGold},
      {"mirrored: left half on the right", 50, 400, kGrass},
      {"PNG picture scaled up by its object", 270, 400, kGrass},
      {"missing sprite: placeholder", 420 - 90, 400 + 70, kMagenta},
      {"missing sprite: placeholder frame", 420 - 99, 400, kDark},
      {"unreadable picture: placeholder", 650 - 70, 400 + 70, kMagenta},
      {"video: first frame", 850, 400, kBlue},
      {"scroll list: first row", -600, -350, kRuby},
      {"scroll list: second row", -600, -450, kGrass},
      {"scroll list: rows past its bottom are clipped", -600, -520, kSky},
      {"slider: filled half", 600 - 150, -150, kGold},
      {"slider: empty half", 600 + 150, -150, kDark},
      {"dropdown box", 100, -425, kCream},
  };
  for (const Case& c : cases) EXPECT_TRUE(picture.at(c.x, c.y).near(c.expected)) << c.what << ": " << picture.at(c.x, c.y);
}

TEST_F(HeadlessRenderTest, TextsAreDrawnAlignedColouredAndKeptInsideTheirBoxes) {
  const Picture picture = shot();
  ASSERT_TRUE(picture.valid());
  // Loose limits, so that softened glyph edges count too. kRuby (214, 34, 70) passes, while the
  // sky fails on red (142) and kDark on red (43).
  auto ruby = [](const Rgb& c) { return c.r > 150 && c.g < 100 && c.b < 120; };
  EXPECT_GT(picture.count(-775, 100, 75, 40, testing::dark), 100) << "left-aligned text starts at the left";
  EXPECT_EQ(picture.count(-400, 100, 45, 45, testing::dark), 0) << "and leaves the right of its box empty";
  EXPECT_GT(picture.count(0, 100, 250, 50, ruby), 50) << "the <color> run is ruby";
  EXPECT_GT(picture.count(0, 100, 250, 50, testing::dark), 50) << "the rest keeps the text colour";
  EXPECT_GT(picture.count(600, 100, 150, 45, testing::dark), 100) << "wrapped text";
  // The sampled centre is y = 25, which is 75 units below the centre of the wrapped text counted
  // above, where overflowing lines would land.
  EXPECT_EQ(picture.count(600, 100 - 45 - 30, 150, 29, testing::dark), 0) << "lines that do not fit are not drawn";
  EXPECT_GT(picture.count(-800, -150, 50, 40, testing::dark), 50) << "the input field's text";
  EXPECT_GT(picture.count(-150, -150, 90, 40, testing::dark), 50) << "the password's dots";
  EXPECT_GT(picture.count(-150, -400, 40, 30, testing::dark), 30) << "the dropdown's chosen option";
}

TEST_F(HeadlessRenderTest, FocusShowsTheCaretAndAnOpenDropdownListIsDrawnInFront) {
  // The field's own text is dark already, so the caret can be told only as an increase over this
  // unfocused count.
  const int before = shot("before.png").count(-600, -150, 240, 40, testing::dark);
  engine_.input().tap(object("NameField"));
  engine_.runFrame();
  EXPECT_GT(shot("focused.png").count(-600, -150, 240, 40, testing::dark), before + 30) << "a caret after the text";
  // This one tap does two things: it opens the dropdown and takes the focus from NameField. The
  // last check needs both, since the count must return exactly to the value from before the caret.
  engine_.input().tap(object("Quality"));
  engine_.runFrame();
  const Picture open = shot("open.png");
  // There is no room below for three rows, so the list opens upwards; the chosen row is gold.
  EXPECT_TRUE(open.at(150, -340 - 20).near(kGold)) << open.at(150, -360);
  EXPECT_TRUE(open.at(150, -280 - 20).near(kCream)) << open.at(150, -300);
  EXPECT_EQ(open.count(-600, -150, 240, 40, testing::dark), before) << "focus left the field with the tap";
}

TEST_F(HeadlessRenderTest, VideoPlaysItsFramesAtItsRateAndLoops) {
  EXPECT_TRUE(shot().at(850, 400).near(kBlue));
  // At two pictures a second each frame lasts 0.5 s, so this step reaches the second picture and
  // the next one wraps round to the first.
  engine_.frames().runFor(0.5);
  EXPECT_TRUE(shot().at(850, 400).near(kPurple)) << "the second frame after 1/fps seconds";
  engine_.frames().runFor(0.5);
  EXPECT_TRUE(shot().at(850, 400).near(kBlue)) << "back to the first";
}

TEST_F(HeadlessRenderTest, MissingSpriteWarnsOnceAndTheDriverTakesScreenshots) {
  // The driver gets just the engine. Its screenshot command works because platform_ is alive and
  // serves as the engine's drawing backend.
  automation::Driver driver(engine_);
  const std::string file = assets_.file("driver.png").string();
  EXPECT_EQ(driver.execute("screenshot " + file), R"({"ok":true,"file":")" + file + "\"}");
  // The repeat draws the missing sprite again, so the single warning counted below shows that it
  // is given once and not per drawing.
  EXPECT_EQ(driver.execute("screenshot " + file), R"({"ok":true,"file":")" + file + "\"}");
  EXPECT_TRUE(Picture(file).at(-800, 400).near(kRuby));
  int warnings = 0;
  for (const auto& line : testing::LogCapture::lines()) warnings += line.find("NoSuchThing") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // The folder does not exist, so writing fails. The reply is compared by its prefix because the
  // path follows in the message.
  const std::string refused = driver.execute("screenshot " + assets_.file("no/such/folder/x.png").string());
  EXPECT_TRUE(refused.starts_with(R"({"ok":false,"error":"cannot write )")) << refused;
}

TEST(HeadlessPlatformTest, WithoutTheFontTextsAreSkippedAndTheEngineLosesItsScreenshotsWithThePlatform) {
  testing::LogCapture log;
  testing::TempAssets assets;
  Engine engine(assets.options());
  ASSERT_TRUE(engine.scenes().loadNow("RenderScene"));
  std::string error;
  {
    // A font that cannot be opened is logged and does not stop the platform from starting. The
    // inner scope ends the platform while the engine lives on, which the checks after it depend
    // on.
    Platform platform(engine, {.headless = true, .mute = true, .font = assets.file("NoSuchFont.ttf")});
    ASSERT_TRUE(platform.screenshot(assets.file("nofont.png"), error)) << error;
    EXPECT_TRUE(log.contains("cannot open the font"));
    const Picture picture(assets.file("nofont.png"));
    EXPECT_TRUE(picture.at(-800, 400).near(kRuby)) << "pictures are still drawn";
    EXPECT_EQ(picture.count(-775, 100, 75, 40, testing::dark), 0) << "no text";
  }
  // The engine must not keep using a backend that is gone: the call returns false and fills in the
  // error.
  EXPECT_FALSE(engine.screenshot(assets.file("after.png"), error));
  EXPECT_EQ(error, "screenshots need a drawing backend, and none is running");
}

// The graphics quality the engine is told: the nearest pixel leaves a stretched or turned picture
// in its own colours, the smooth look blends neighbouring pixels into greys.
TEST(HeadlessPlatformTest, TheScaleQualityDecidesHowStretchedAndTurnedPicturesAreFiltered) {
  testing::TempAssets assets;
  {
    // A 4 × 4 black and white checkerboard, shown 100 times larger, once straight and once turned.
    sdl::SurfacePtr checker(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const SDL_Rect cell{x, y, 1, 1};
        SDL_FillRect(checker.get(), &cell, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
      }
    }
    IMG_SavePNG(checker.get(), assets.file("Sprites/Checker.png").string().c_str());
    // The temporary stream closes at the end of the statement, so the layout is completely on disk
    // before the engine below loads it.
    std::ofstream(assets.file("layouts/QualityScene.json")) << R"({"objects": [{"name": "Canvas", "size": [1920, 1080],
      "components": [{"type": "Image", "color": "#8ECAE6", "takesClicks": false}],
      "children": [
        {"name": "Stretched", "position": [-400, 0], "size": [400, 400], "components": [{"type": "Image", "sprite": "Sprites/Checker"}]},
        {"name": "Turned", "position": [400, 0], "size": [400, 400], "rotation": 30,
         "components": [{"type": "Image", "sprite": "Sprites/Checker"}]}]}]})";
  }
  Engine engine(assets.options({"QualityScene"}));
  ASSERT_TRUE(engine.scenes().loadNow("QualityScene"));
  Platform platform(engine, {.headless = true, .mute = true});
  // Accepts nearly equal channels between the extremes. Pure black and white fail the range on
  // red, and the background #8ECAE6 fails because its red and green differ by 60, so what is
  // counted comes from blending.
  auto grey = [](const Rgb& c) {
    return std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8 && c.r > 40 && c.r < 215;
  };
  struct Counts {
    int stretched, turned;
  };
  auto greys = [&](ScaleQuality quality, const char* leaf) {
    // Set while the platform is running and after the picture may have been drawn, so the change
    // has to reach pictures already in use.
    engine.setScaleQuality(quality);
    std::string error;
    EXPECT_TRUE(platform.screenshot(assets.file(leaf), error)) << error;
    const Picture picture(assets.file(leaf));
    // The turned sample is smaller so that its corners stay inside the 400-unit square at any
    // angle: 120 × 1.41 is about 170, below the half side of 200. Edge pixels mixed with the
    // background are thus left out.
    return Counts{picture.count(-400, 0, 180, 180, grey), picture.count(400, 0, 120, 120, grey)};
  };
  const Counts smooth = greys(ScaleQuality::Linear, "smooth.png");
  const Counts blocky = greys(ScaleQuality::Nearest, "blocky.png");
  EXPECT_GT(smooth.stretched, 1000);
  EXPECT_GT(smooth.turned, 1000);
  EXPECT_EQ(blocky.stretched, 0);
  // A few greys are tolerated in the turned picture, unlike the straight one: with 2000 smooth
  // greys, fewer than 100 may remain.
  EXPECT_LT(blocky.turned, smooth.turned / 20);
  // And back: the change is not a one-way switch.
  EXPECT_GT(greys(ScaleQuality::Linear, "again.png").stretched, 1000);
}

}  // namespace
}  // namespace ff::engine
