#include "EngineFixture.hpp"
#include "FixtureControllers.hpp"
#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "engine/Animator.hpp"
#include "engine/Behaviour.hpp"
#include "engine/IdleWait.hpp"
#include "engine/VideoPlayer.hpp"
#include "engine/Text.hpp"
#include "reactive/Reaction.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <unistd.h>

namespace ff::engine {
namespace {

TEST(FrameLoopTest, PhasesRunInFrameOrder) {
  Engine engine(testing::memoryOptions());
  std::vector<std::string> order;
  auto& frames = engine.frames();
  frames.addHook(FramePhase::Render, "render", [&] { order.push_back("render"); });
  frames.addHook(FramePhase::MainThreadDrain, "drain", [&] { order.push_back("drain"); });
  frames.addHook(FramePhase::NetworkPoll, "poll", [&] { order.push_back("poll"); });
  frames.addHook(FramePhase::Input, "input", [&] { order.push_back("input"); });
  frames.addHook(FramePhase::Update, "update", [&] { order.push_back("update"); });
  async::Executor::main().post([&] { order.push_back("posted"); });
  auto failing = frames.addHook(FramePhase::Update, "failing", [] { throw std::runtime_error("bad hook"); });
  testing::LogCapture capture;
  frames.runFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"input", "poll", "posted", "drain", "update", "render"}));
  EXPECT_TRUE(capture.contains("failing: bad hook"));
  EXPECT_TRUE(frames.removeHook(failing));
  EXPECT_DOUBLE_EQ(frames.deltaTime(), 1.0 / 60);
  const double before = async::Executor::main().now();
  frames.runFor(6.0);
  EXPECT_NEAR(async::Executor::main().now() - before, 6.0, 1e-9);
  EXPECT_EQ(frames.frameCount(), 361u) << "six seconds are 360 frames at the fixed step";
}

// The old scene's controllers end (their waits and reactions with them) before the new scene is
// built, and the switch happens at the end of the frame that asked for it.
TEST(FrameLoopTest, SceneSwitchAtTheEndOfTheFrameEndsTheOldScreenFirst) {
  struct Watcher : Behaviour {
    std::string* seen = nullptr;
    void onDestroy() override {
      *seen = scene().engine().activeScene() == nullptr ? "destroyed before the new scene" : "too late";
    }
  };
  Engine engine(testing::memoryOptions());
  fixtures::registerFixtureControllers(engine.components());
  ASSERT_TRUE(engine.scenes().loadNow("LoginScene"));
  std::string seen;
  engine.activeScene()->root(0).addComponent<Watcher>().seen = &seen;
  Handle<GameObject> oldStatus = engine.activeScene()->find("Status")->handle();
  engine.scenes().persistent().createRoot("StoreHost");

  engine.input().tap(*engine.activeScene()->find("Login_Button"));
  engine.runFrame();
  EXPECT_EQ(oldStatus->getComponent<Text>()->text(), "Signing in");
  engine.frames().runFor(0.9);  // the fixture waits one second of game time
  EXPECT_EQ(engine.activeScene()->name(), "LoginScene");
  engine.frames().runFor(0.2);
  EXPECT_EQ(engine.activeScene()->name(), "HomeScene");
  EXPECT_FALSE(oldStatus);
  EXPECT_EQ(seen, "destroyed before the new scene");
  EXPECT_EQ(engine.activeScene()->find("Greeting")->getComponent<Text>()->text(), "Hello ");
  EXPECT_NE(engine.scenes().persistent().find("StoreHost"), nullptr) << "the persistent scene stays";
  EXPECT_EQ(engine.prefs().getString("acces_token_pref"), "token-");
}

EngineOptions realTime() {
  EngineOptions options = testing::memoryOptions();
  options.timeStep = TimeStep::Real;
  return options;
}

async::Task<void> waitThenMark(double seconds, bool& done) {
  co_await async::delay(seconds);
  done = true;
}

// With the real time step a loop with nothing to do sleeps until the timed wait is due, and the
// time asleep counts in full, so the wait resumes after a sleep or two rather than a frame every
// sixtieth of a second.
TEST(FrameLoopTest, AnIdleLoopSleepsUntilTheNextTimedWaitAndCountsTheSleep) {
  Engine engine(realTime());
  FrameLoop& frames = engine.frames();
  reactive::Lifetime owner;
  bool done = false;
  const double start = async::Executor::main().now();
  async::spawn(owner, waitThenMark(0.4, done), "test wait");
  std::uint64_t count = 0;
  while (count < 200) {
    frames.runFrame();
    ++count;
    if (done) break;
    frames.waitForNextFrame();
  }
  EXPECT_TRUE(done);
  EXPECT_LE(count, 6u) << "a busy loop would have drawn about 24 frames";
  EXPECT_GE(async::Executor::main().now() - start, 0.4);
  EXPECT_GE(frames.idle().counts().waits, 1u);
}

// wake() from another thread, a ready descriptor and a source coming due each end a sleep, and a
// wake that comes before the sleep is not lost. A far deadline stands in for "forever", so a
// broken wake fails the test instead of hanging it.
TEST(FrameLoopTest, WakeAndReadyDescriptorsEndASleep) {
  Engine engine(realTime());
  IdleWait& idle = engine.frames().idle();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  idle.addSource("deadline", [deadline] {
    return std::optional<double>(std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count());
  });
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const IdleWait::SourceId pipeSource =
      idle.addSource("pipe", [] { return std::optional<double>(); }, [&pipe] { return pipe[0]; });

  std::thread waker([&engine] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine.frames().wake();
  });
  EXPECT_EQ(idle.wait(), WakeReason::Woken);
  waker.join();
  engine.frames().wake();
  EXPECT_EQ(idle.wait(), WakeReason::Woken) << "an early wake is kept for the next sleep";

  std::thread writer([&pipe] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    [[maybe_unused]] auto n = ::write(pipe[1], "x", 1);
  });
  EXPECT_EQ(idle.wait(), WakeReason::Descriptor);
  writer.join();
  EXPECT_TRUE(idle.removeSource(pipeSource));
  ::close(pipe[0]);
  ::close(pipe[1]);
  EXPECT_EQ(idle.counts().woken, 2u);
  EXPECT_EQ(idle.counts().descriptor, 1u);

  const auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
  idle.addSource("soon", [soon] {
    return std::optional<double>(std::chrono::duration<double>(soon - std::chrono::steady_clock::now()).count());
  });
  EXPECT_EQ(idle.dueSource(), "soon");
  EXPECT_EQ(idle.wait(), WakeReason::Due);
  EXPECT_GE(std::chrono::steady_clock::now(), soon - std::chrono::milliseconds(1));
}

// What keeps the loop awake: components that change by themselves, when they next change.
TEST(FrameLoopTest, ScenesNeedFramesOnlyWhileSomethingMoves) {
  struct Case {
    std::string name;
    std::string components;
    std::function<void(GameObject&)> prepare;
    std::optional<double> next;
  };
  constexpr auto kVideo = R"({"type": "VideoPlayer", "frames": ["a", "b", "c"], "fps": 4, "playOnStart": false})";
  const std::vector<Case> cases = {
      {"pictures and text", R"({"type": "Image"}, {"type": "Text", "text": "hi"})", {}, std::nullopt},
      {"a list arranges, it does not move", R"({"type": "ScrollList"})", {}, std::nullopt},
      {"a stopped video", kVideo, {}, std::nullopt},
      {"a playing video: its next picture", kVideo,
       [](GameObject& o) {
         o.getComponent<VideoPlayer>()->play();
         o.getComponent<VideoPlayer>()->update(0.05);
       },
       0.2},
      {"a video about to start", R"({"type": "VideoPlayer", "frames": ["a", "b"], "playOnStart": true})", {}, 0.0},
      {"a state that moves on", R"({"type": "Animator", "states": [{"name": "a", "length": 2, "next": "b"}, "b"]})",
       [](GameObject& o) { o.getComponent<Animator>()->update(0.5); }, 1.5},
      {"a state that holds", R"({"type": "Animator", "states": ["b"]})", {}, std::nullopt},
      {"a playing video on a hidden object", kVideo,
       [](GameObject& o) {
         o.getComponent<VideoPlayer>()->play();
         o.setActive(false);
       },
       std::nullopt},
  };
  Engine engine(testing::memoryOptions());
  for (const Case& c : cases) {
    Scene scene("Inline", 0, &engine);
    testing::buildInline(engine, scene, R"({"objects": [{"name": "Thing", "components": [)" + c.components + "]}]}");
    if (c.prepare) c.prepare(scene.root(0));
    const std::optional<double> next = scene.nextChange();
    ASSERT_EQ(next.has_value(), c.next.has_value()) << c.name;
    if (next) {
      EXPECT_NEAR(*next, *c.next, 1e-9) << c.name;
    }
  }
  // A behaviour updates every frame unless it says otherwise.
  Scene scene("Inline", 0, &engine);
  scene.createRoot("Spinner").addComponent<Behaviour>();
  EXPECT_EQ(scene.nextChange(), std::optional<double>(0.0));
}

}  // namespace
}  // namespace ff::engine
