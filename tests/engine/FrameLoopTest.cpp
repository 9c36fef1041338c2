#include "EngineFixture.hpp"
#include "FixtureControllers.hpp"
#include "async/Executor.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Text.hpp"
#include "reactive/Reaction.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ff::engine
