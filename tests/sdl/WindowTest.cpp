#include "SdlFixture.hpp"
#include "engine/Button.hpp"
#include "engine/InputField.hpp"
#include "engine/Scene.hpp"
#include "engine/sdl/Platform.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ff::engine {
namespace {

SDL_Window* theWindow() {
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

// The real window, on an X display (./test.sh runs the tests under xvfb-run when there is none).
TEST(WindowTest, LetterboxedResizableWindowMapsClicksPastesAndCloses) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display: run under xvfb-run (./test.sh does)";
  }
  // SDL's own software renderer straight onto the window, as on a machine without a GPU driver:
  // GL drivers that are loaded and unloaded again leave allocations the leak checker cannot name.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  testing::TempAssets assets;
  Engine engine(assets.options());
  Platform platform(engine, {.headless = false, .mute = true});
  ASSERT_TRUE(engine.scenes().loadNow("RenderScene"));
  SDL_Window* window = theWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "farmfight");
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
  engine.frames().runFrames(3);
  EXPECT_FALSE(platform.quitRequested());

  // A square window letterboxes the 16:9 picture: bars above and below.
  SDL_SetWindowSize(window, 960, 960);
  int w = 0;
  int h = 0;
  for (int i = 0; i < 200 && (w != 960 || h != 960); ++i) {
    engine.runFrame();
    SDL_Delay(5);
    SDL_GetWindowSize(window, &w, &h);
  }
  ASSERT_EQ(w, 960);
  engine.frames().runFrames(2);
  std::string error;
  ASSERT_TRUE(platform.screenshot(assets.file("window.png"), error)) << error;
  const testing::Picture picture(assets.file("window.png"));
  ASSERT_EQ(picture.width(), 960);
  EXPECT_EQ(picture.height(), 540);
  EXPECT_TRUE(picture.pixel(480 + 450 / 2, 270 + 520 / 2).near({0x8E, 0xCA, 0xE6})) << "the sky, at half size";
  EXPECT_TRUE(picture.pixel((960 - 800) / 2, (540 - 400) / 2).near({0xD6, 0x22, 0x46})) << "the red picture";

  // A click in window pixels lands on the layout object under it, bars and all: the first list
  // row is at layout (-600, -350), so at (180, 445) of the picture and 210 pixels lower in the window.
  int clicks = 0;
  engine.activeScene()->find("List/Row")->getComponent<Button>()->addListener([&] { ++clicks; });
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = SDL_GetWindowID(window);
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = (960 - 600) / 2;
  press.button.y = 210 + (540 + 350) / 2;
  SDL_Event release = press;  // copied first: SDL maps a pushed event in place
  release.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&press);
  SDL_PushEvent(&release);
  engine.runFrame();
  EXPECT_EQ(clicks, 1);

  // Ctrl+V pastes the clipboard into the focused field, line breaks as spaces.
  auto& name = *engine.activeScene()->find("NameField")->getComponent<InputField>();
  engine.input().tap(*engine.activeScene()->find("NameField"));
  engine.runFrame();
  ASSERT_EQ(SDL_SetClipboardText("Bo\nb"), 0) << SDL_GetError();
  SDL_Event paste{};
  paste.type = SDL_KEYDOWN;
  paste.key.windowID = SDL_GetWindowID(window);
  paste.key.keysym.sym = SDLK_v;
  paste.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&paste);
  engine.runFrame();
  EXPECT_EQ(name.text(), "AdaBo b");

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = SDL_GetWindowID(window);
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  engine.runFrame();
  EXPECT_TRUE(platform.quitRequested());
}

}  // namespace
}  // namespace ff::engine
