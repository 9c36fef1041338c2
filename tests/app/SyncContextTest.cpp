#include "app/GameComponents.hpp"
#include "app/SyncContext.hpp"
#include "engine/Engine.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ff {
namespace {

class SyncContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions options;
    options.assets = std::string(FF_SOURCE_DIR) + "/assets";
    options.prefsStorage = engine::PrefsStorage::Memory;
    engine_ = std::make_unique<engine::Engine>(options);
    GameComponents::add<SyncContext>(engine_->components(), container_, "SyncContext");
    engine_->instantiatePersistent("Prefabs/ContextPrefab");
    SyncContext::drain();  // nothing left from an earlier test
  }
  void record(int value) {
    std::lock_guard guard(mutex_);
    ran_.push_back(value);
  }
  std::vector<int> ran() {
    std::lock_guard guard(mutex_);
    return ran_;
  }

  Container container_;
  std::unique_ptr<engine::Engine> engine_;
  std::mutex mutex_;
  std::vector<int> ran_;
};

TEST_F(SyncContextTest, OnTheMainThreadAnActionRunsInsideTheCall) {
  EXPECT_TRUE(SyncContext::isOnMainThread());
  SyncContext::RunOnMainThread([&] { record(1); });
  EXPECT_EQ(ran(), std::vector<int>{1});
  EXPECT_EQ(SyncContext::pending(), 0u);
}

TEST_F(SyncContextTest, FromAnotherThreadActionsRunInTheNextFrameInOrder) {
  bool otherThreadIsMain = true;
  std::thread([&] {
    otherThreadIsMain = SyncContext::isOnMainThread();
    for (int i = 1; i <= 3; ++i) SyncContext::RunOnMainThread([this, i] { record(i); });
  }).join();
  EXPECT_FALSE(otherThreadIsMain);
  EXPECT_TRUE(ran().empty());
  EXPECT_EQ(SyncContext::pending(), 3u);
  engine_->runFrame();
  EXPECT_EQ(ran(), (std::vector<int>{1, 2, 3}));
}

TEST_F(SyncContextTest, WorkQueuedDuringTheDrainRunsInTheSameFrame) {
  // The first action has another thread queue more work while the drain runs it; the lock is
  // not held meanwhile, so that thread gets in and its action runs before the frame ends.
  std::thread([this] {
    SyncContext::RunOnMainThread([this] {
      record(1);
      std::thread([this] { SyncContext::RunOnMainThread([this] { record(3); }); }).join();
      SyncContext::RunOnMainThread([this] { record(2); });  // main thread: at once
    });
  }).join();
  engine_->runFrame();
  EXPECT_EQ(ran(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(SyncContext::pending(), 0u);
}

TEST_F(SyncContextTest, AFailingActionDoesNotStopTheOthers) {
  std::thread([this] {
    SyncContext::RunOnMainThread([] { throw std::runtime_error("boom"); });
    SyncContext::RunOnMainThread([this] { record(7); });
  }).join();
  engine_->runFrame();
  EXPECT_EQ(ran(), std::vector<int>{7});
}

// A frame loop asleep for want of work wakes for an action handed over from another thread, and
// runs it in the frame it woke for. A far deadline stands in for "forever", so a loop that is not
// woken fails the test instead of hanging it.
TEST_F(SyncContextTest, AnActionFromAnotherThreadWakesASleepingLoop) {
  engine::IdleWait& idle = engine_->frames().idle();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  idle.addSource("deadline", [deadline] {
    return std::optional<double>(std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count());
  });
  engine_->runFrame();
  std::thread other([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SyncContext::RunOnMainThread([this] { record(7); });
  });
  EXPECT_EQ(idle.wait(), engine::WakeReason::Woken);
  other.join();
  EXPECT_LT(std::chrono::steady_clock::now(), deadline);
  EXPECT_EQ(idle.due(), std::optional<double>(0.0)) << "queued work is due";
  engine_->runFrame();
  EXPECT_EQ(ran(), std::vector<int>{7});

  // Once the context is gone, work from another thread only queues: nothing is left to wake.
  engine_.reset();
  std::thread([this] { SyncContext::RunOnMainThread([this] { record(8); }); }).join();
  EXPECT_EQ(SyncContext::pending(), 1u);
  SyncContext::drain();
}

}  // namespace
}  // namespace ff
