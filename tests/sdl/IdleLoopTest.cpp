#include "SdlFixture.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "engine/sdl/Platform.hpp"

#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace ff::engine {
namespace {

// A real window under the virtual X server with the real time step, run as the client runs it:
// a frame, then waitForNextFrame(). Frames are counted where they are drawn.
class IdleLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under xvfb-run (./test.sh does)";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    EngineOptions options = assets_.options();
    options.timeStep = TimeStep::Real;
    engine_ = std::make_unique<Engine>(options);
    platform_ = std::make_unique<Platform>(*engine_, PlatformOptions{.headless = false, .mute = true});
    ASSERT_TRUE(platform_->windowed());
    ASSERT_TRUE(engine_->scenes().loadNow("RenderScene"));
    engine_->frames().addHook(FramePhase::Render, "count", [this] { ++drawn_; });
    // The fixture's two-picture video is the only thing on it that moves.
    engine_->activeScene()->find("Video")->setActive(false);
    run(0.3);  // the window maps and shows its first frames
  }
  void TearDown() override {
    platform_.reset();
    engine_.reset();
  }
  // Frames drawn in `seconds` of real time.
  int run(double seconds) {
    drawn_ = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const auto source = engine_->frames().idle().addSource("test end", [end] {
      return std::optional<double>(std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count());
    });
    while (std::chrono::steady_clock::now() < end) {
      engine_->runFrame();
      engine_->frames().waitForNextFrame();
    }
    engine_->frames().idle().removeSource(source);
    return drawn_;
  }

  testing::TempAssets assets_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Platform> platform_;
  int drawn_ = 0;
};

TEST_F(IdleLoopTest, AStillScreenDrawsAHandfulOfFramesASecondAndWhatMovesDrawsMore) {
  // A few events may still come from the X server, which other tests' windows share.
  EXPECT_LE(run(1.0), 10) << "nothing moves: the loop sleeps (a busy one draws 60)";
  engine_->activeScene()->find("Video")->setActive(true);
  const int video = run(1.0);
  EXPECT_GE(video, 2) << "a video at two pictures a second";
  EXPECT_LE(video, 15) << "and nothing like a busy loop's 60";
  engine_->activeScene()->find("Video")->setActive(false);
  engine_->input().tap(*engine_->activeScene()->find("NameField"));
  const int caret = run(1.0);
  EXPECT_GE(caret, 2) << "a focused field's caret blinks twice a second";
  EXPECT_LE(caret, 12);
}

// Something arriving from the X server wakes a sleeping loop: the connection is watched. Another
// X client moves the window, as a window manager would, and the server tells the client.
TEST_F(IdleLoopTest, AnEventFromTheDisplayServerWakesTheSleepingLoop) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  const ::Window xid = info.info.x11.window;
  // A far deadline stands in for "forever", so a loop that is not woken fails instead of hanging.
  IdleWait& idle = engine_->frames().idle();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const auto source = idle.addSource("deadline", [deadline] {
    return std::optional<double>(std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count());
  });
  std::thread mover([xid] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (::Display* other = XOpenDisplay(nullptr)) {
      XMoveWindow(other, xid, 50, 60);
      XFlush(other);
      XCloseDisplay(other);
    }
  });
  const auto before = idle.counts().descriptor;
  WakeReason reason = WakeReason::Due;
  // The platform's own events and the grace after them come first; then the loop sleeps.
  for (int i = 0; i < 100 && idle.counts().descriptor == before; ++i) {
    engine_->runFrame();
    reason = idle.wait();
  }
  mover.join();
  EXPECT_EQ(reason, WakeReason::Descriptor);
  EXPECT_LT(std::chrono::steady_clock::now(), deadline);
  idle.removeSource(source);
  int x = 0;
  int y = 0;
  for (int i = 0; i < 100 && (x != 50 || y != 60); ++i) {
    engine_->runFrame();
    SDL_GetWindowPosition(window, &x, &y);
  }
  EXPECT_EQ(x, 50) << "the frame it woke for took the move in";
}

}  // namespace
}  // namespace ff::engine
