/*
 * Checks that the window's place is remembered between runs, at three levels. The choice of a
 * place from a saved one and a list of displays is tested as a pure function; the file is tested
 * with times passed in, so nothing waits; and a real window is opened four times in a row, with
 * the same file carrying the place from one run to the next. In that last test each platform must
 * be destroyed before its file is read or the next one opens.
 */
#include "SdlFixture.hpp"
#include "engine/EngineFixture.hpp"
#include "engine/sdl/Display.hpp"
#include "engine/sdl/Platform.hpp"
#include "engine/sdl/WindowMemory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ff::engine {
namespace {

using sdl::DisplayArea;
using sdl::WindowMemory;
using sdl::WindowPlacement;

// Returns the whole file, final newline included, and an empty string when it cannot be opened.
std::string read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WindowMemoryTest, TheSavedPlaceIsKeptOnlyWhereItsDisplayStillIs) {
  // A display is its name, then x, y, width and height on the shared desktop, so "Right" begins at
  // x 1920, where "Left" ends.
  const std::vector<DisplayArea> two = {{"Left", 0, 0, 1920, 1080}, {"Right", 1920, 0, 1280, 1024}};
  const std::vector<DisplayArea> twins = {{"Same", 0, 0, 1920, 1080}, {"Same", 1920, 0, 1920, 1080}};
  struct Case {
    std::string name;
    std::optional<WindowPlacement> saved;
    std::vector<DisplayArea> displays;
    WindowPlacement expected;
  };
  // Centring explains most of the expected numbers: 1280x720 on "Left" starts at (1920-1280)/2 =
  // 320 and (1080-720)/2 = 180, and the window lost at x 5000 returns to 1920+(1280-800)/2 = 2160
  // and (1024-600)/2 = 212. The name finds the display and the number only decides between equal
  // names. When the display is gone, the saved size and fullscreen state are dropped along with
  // the position.
  const std::vector<Case> cases = {
      {"nothing saved: centred on the primary at the default size", std::nullopt, two, {"Left", 0, 320, 180, 1280, 720, false}},
      {"its display is there", WindowPlacement{"Right", 1, 2000, 100, 800, 600, false}, two, {"Right", 1, 2000, 100, 800, 600, false}},
      {"its display moved to another number", WindowPlacement{"Right", 0, 2000, 100, 800, 600, true}, two, {"Right", 1, 2000, 100, 800, 600, true}},
      {"its display is gone", WindowPlacement{"Gone", 1, 2000, 100, 800, 600, true}, two, {"Left", 0, 320, 180, 1280, 720, false}},
      {"larger than its display now", WindowPlacement{"Right", 1, 1900, -50, 3000, 2000, false}, two, {"Right", 1, 1900, 0, 1280, 1024, false}},
      {"off its display", WindowPlacement{"Right", 1, 5000, 100, 800, 600, false}, two, {"Right", 1, 2160, 212, 800, 600, false}},
      {"barely on it: still reachable", WindowPlacement{"Left", 0, 1856, 1016, 800, 600, false}, two, {"Left", 0, 1856, 1016, 800, 600, false}},
      {"two displays of one name: the same number", WindowPlacement{"Same", 1, 2000, 100, 800, 600, false}, twins, {"Same", 1, 2000, 100, 800, 600, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowMemory::choose(c.saved, c.displays), c.expected) << c.name;
}

TEST(WindowMemoryTest, AChangeIsWrittenOnceItSettlesAndBadFilesAreIgnored) {
  testing::TempAssets folder;
  const std::filesystem::path file = folder.file("config/farmfight/window.json");
  // The quotes in the display name make the file's escaping part of the test, both in writing and
  // in reading back.
  const WindowPlacement moved{"Screen \"0\"", 0, 10, 20, 900, 500, false};
  const auto t0 = WindowMemory::Clock::now();
  {
    WindowMemory memory(file);
    EXPECT_EQ(memory.load(), std::nullopt) << "no file yet";
    memory.remember(moved, t0);
    // A change has to rest for half a second before it is written.
    EXPECT_NEAR(*memory.secondsUntilWrite(t0), 0.5, 1e-9);
    memory.writeIfSettled(t0 + std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(file)) << "still moving";
    memory.remember({"Screen \"0\"", 0, 30, 40, 900, 500, false}, t0 + std::chrono::milliseconds(200));
    // Only 400 ms have passed since the second move at 200 ms, though 600 since the first. At 700
    // ms the half second is exactly reached, and that is enough to write.
    memory.writeIfSettled(t0 + std::chrono::milliseconds(600));
    EXPECT_FALSE(std::filesystem::exists(file)) << "the second move started the time again";
    memory.writeIfSettled(t0 + std::chrono::milliseconds(700));
    ASSERT_TRUE(std::filesystem::exists(file));
    // Nothing is pending after a write, so there is no time left to report.
    EXPECT_EQ(memory.secondsUntilWrite(), std::nullopt);
    // The file may be read and written by its owner and by nobody else.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The block ends before the half second is over, so it is the destructor that must write this
    // change.
    memory.remember(moved);  // written when the memory goes, as at exit
  }
  EXPECT_EQ(read(file), R"({"display":"Screen \"0\"","displayIndex":0,"x":10,"y":20,"width":900,"height":500,"fullscreen":false})"
                        "\n");
  EXPECT_EQ(WindowMemory(file).load(), moved);

  const std::vector<std::string> bad = {
      "not json",
      R"({"display":"S","displayIndex":0,"x":1,"y":2,"width":900,"height":500})",                    // no fullscreen
      R"({"display":"S","displayIndex":0,"x":1,"y":2,"width":90,"height":500,"fullscreen":false})",  // too small
      R"({"display":7,"displayIndex":0,"x":1,"y":2,"width":900,"height":500,"fullscreen":false})",
      R"([1,2,3])",
  };
  for (const std::string& text : bad) {
    // The temporary stream replaces the previous content and is closed at the end of the
    // statement, so the text is on disk before it is loaded.
    std::ofstream(file) << text;
    // A new capture for each text keeps a message from an earlier round from satisfying the check.
    testing::LogCapture log;
    EXPECT_EQ(WindowMemory(file).load(), std::nullopt) << text;
    EXPECT_TRUE(log.contains("opening at the default place")) << text;
  }
}

// SDL finds windows by id, and the platform does not hand its window out here, so the low ids are
// tried in turn. It relies on only one window being open at a time and gives null when none is
// found.
SDL_Window* theWindow() {
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

// Where the window is now, as SDL has it (right after opening: where it was asked to open).
::testing::AssertionResult at(SDL_Window* window, int x, int y, int w, int h) {
  // Looks once and runs no frames, unlike settle below, so it shows the place the window was
  // opened at and not one it reached later.
  int wx = 0, wy = 0, ww = 0, wh = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  SDL_GetWindowSize(window, &ww, &wh);
  if (wx == x && wy == y && ww == w && wh == h) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the window is at " << wx << "," << wy << " size " << ww << "x" << wh;
}

// Runs frames until the window reports `x`, `y`, `w`, `h` (X answers a move or a resize a moment
// later); what it reports on a time-out.
::testing::AssertionResult settle(Engine& engine, SDL_Window* window, int x, int y, int w, int h) {
  int wx = 0, wy = 0, ww = 0, wh = 0;
  // The place is checked before each frame, so a window already there passes at once. Otherwise it
  // gives up after 400 rounds of at least 5 ms, about two seconds.
  for (int i = 0; i < 400; ++i) {
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    if (wx == x && wy == y && ww == w && wh == h) return ::testing::AssertionSuccess();
    engine.runFrame();
    SDL_Delay(5);
  }
  return ::testing::AssertionFailure() << "the window is at " << wx << "," << wy << " size " << ww << "x" << wh;
}

// The real window under the virtual X server: where it was left is where it opens next time,
// fullscreen included, while its display is there.
TEST(WindowMemoryTest, TheWindowOpensWhereItWasLeft) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under xvfb-run (./test.sh does)";
  // The hints have to be set before the first platform opens its window, because SDL reads the
  // driver hint when it creates a renderer.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  testing::TempAssets assets;
  const std::filesystem::path file = assets.file("window.json");
  const PlatformOptions options{.headless = false, .mute = true, .windowFile = file};
  Engine engine(assets.options());
  ASSERT_TRUE(engine.scenes().loadNow("RenderScene"));
  std::string primary;
  {
    Platform platform(engine, options);
    ASSERT_TRUE(platform.windowed());
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    const std::vector<DisplayArea> areas = sdl::Display::displayAreas();
    ASSERT_FALSE(areas.empty());
    // The display's name depends on the X server, so it is taken from SDL and used in the expected
    // placements below.
    primary = areas[0].name;
    const WindowPlacement centred = WindowMemory::choose(std::nullopt, areas);
    EXPECT_TRUE(at(window, centred.x, centred.y, 1280, 720)) << "the first run: centred, default size";
    // Both calls are only requests to the X server, hence the wait before the platform is closed.
    SDL_SetWindowPosition(window, 40, 30);
    SDL_SetWindowSize(window, 800, 450);
    ASSERT_TRUE(settle(engine, window, 40, 30, 800, 450));
  }
  // The platform is gone by now, so the place has been written without waiting for it to settle.
  EXPECT_EQ(WindowMemory(file).load(), (WindowPlacement{primary, 0, 40, 30, 800, 450, false}));
  {
    Platform platform(engine, options);
    SDL_Window* window = theWindow();
    EXPECT_TRUE(at(window, 40, 30, 800, 450)) << "the second run opens where the first one ended";
    std::string error;
    ASSERT_TRUE(engine.pressKey("F11", error)) << error;
    engine.runFrame();
    EXPECT_TRUE(platform.fullscreen());
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // More frames run while fullscreen, giving the larger size a chance to be remembered by
    // mistake; the file must still hold 40,30 and 800x450.
    engine.frames().runFrames(5);
  }
  EXPECT_EQ(WindowMemory(file).load(), (WindowPlacement{primary, 0, 40, 30, 800, 450, true}))
      << "fullscreen, keeping the windowed place for leaving it";
  {
    Platform platform(engine, options);
    // No key is pressed in this run: fullscreen comes from the file alone, as soon as the platform
    // is built.
    EXPECT_TRUE(platform.fullscreen());
    EXPECT_NE(SDL_GetWindowFlags(theWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  }
  // A display that is not there any more: centred on the primary display at the default size.
  std::ofstream(file) << R"({"display":"Unplugged","displayIndex":3,"x":4000,"y":30,"width":800,"height":450,"fullscreen":true})";
  {
    Platform platform(engine, options);
    // The saved fullscreen state belonged to the missing display, so the window opens as a normal
    // one.
    EXPECT_FALSE(platform.fullscreen());
    const WindowPlacement centred = WindowMemory::choose(std::nullopt, sdl::Display::displayAreas());
    EXPECT_TRUE(at(theWindow(), centred.x, centred.y, 1280, 720));
  }
}

}  // namespace
}  // namespace ff::engine
