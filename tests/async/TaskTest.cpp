/*
 * Checks coroutine tasks against an Executor whose game time moves only when a test calls advance,
 * so waits of whole seconds pass without real delay. A task runs as soon as it is called, parks at
 * its first delay and goes on inside a later advance. The tests follow that path through nested
 * awaits, destruction while parked, and tasks handed to detach or spawn, whose errors can then
 * only be seen in the log. The last test covers work posted to the executor, which runs through
 * runPosted.
 */
#include "async/Executor.hpp"
#include "log/Log.hpp"
#include "async/Spawn.hpp"
#include "async/Task.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ff::async {
namespace {

// Collects error lines for as long as it lives. The sink is a lambda without captures, so the
// lines sit in a static vector; the constructor empties it, or lines from an earlier test would
// show up in this one.
struct LogCapture {
  LogCapture() {
    lines().clear();
    log::setSink([](log::Level level, std::string_view text) {
      if (level == log::Level::Error) lines().emplace_back(text);
    });
  }
  ~LogCapture() { log::setSink(nullptr); }
  static std::vector<std::string>& lines() {
    static std::vector<std::string> captured;
    return captured;
  }
};

// The coroutine keeps references to the executor and the trace, so both must outlive the returned
// task.
Task<int> answerAfter(Executor& executor, double seconds, std::vector<std::string>& trace) {
  trace.push_back("started");
  co_await delay(executor, seconds);
  trace.push_back("resumed");
  co_return 42;
}

TEST(TaskTest, RunsSynchronouslyUpToItsFirstWaitAndResumesWhenGameTimeComes) {
  Executor executor;
  std::vector<std::string> trace;
  Task<int> task = answerAfter(executor, 0.5, trace);
  EXPECT_EQ(trace, std::vector<std::string>{"started"});
  executor.advance(0.25);
  EXPECT_FALSE(task.done());
  // 0.25 + 0.25 is exactly 0.5 in binary, so this also shows that a wait is over when its time is
  // reached, not only once it is passed.
  executor.advance(0.25);
  ASSERT_TRUE(task.done());
  EXPECT_EQ(task.result(), 42);
}

TEST(TaskTest, AwaitingATaskGivesItsResultOrRethrowsItsError) {
  Executor executor;
  std::vector<std::string> trace;
  // Coroutine lambdas are kept in named variables: their captures live in the lambda object.
  auto outerBody = [&]() -> Task<std::string> {
    int value = co_await answerAfter(executor, 1, trace);
    try {
      // This unnamed lambda may hold captures because the temporary lives until the whole co_await
      // expression ends, waits included.
      co_await [&]() -> Task<void> {
        co_await delay(executor, 1);
        throw std::runtime_error("inner failed");
      }();
    } catch (const std::exception& e) {
      co_return std::to_string(value) + " " + e.what();
    }
    co_return "no error";
  };
  auto outer = outerBody();
  // The first advance yields 42 and starts the inner wait, the second makes it throw. The bound
  // lets a stuck task fail the test instead of looping forever.
  for (int frame = 0; frame < 3 && !outer.done(); ++frame) executor.advance(1);
  ASSERT_TRUE(outer.done());
  EXPECT_EQ(outer.result(), "42 inner failed");
}

TEST(TaskTest, ZeroWaitsStartedWhileResumingWaitForTheNextAdvance) {
  Executor executor;
  int loops = 0;
  auto body = [&]() -> Task<void> {
    for (;;) {
      ++loops;
      co_await delay(executor, 0);
    }
  };
  auto task = body();
  executor.advance(1.0 / 60);
  executor.advance(1.0 / 60);
  // One pass when body() is called and one for each of the two advances. If a zero wait came due
  // in the advance that started it, the loop would never hand control back.
  EXPECT_EQ(loops, 3);
}

TEST(TaskTest, DestroyingASuspendedTaskDestroysItUnresumedAndCancelsItsWait) {
  Executor executor;
  std::vector<std::string> trace;
  {
    Task<int> task = answerAfter(executor, 1, trace);
    EXPECT_EQ(executor.pendingWaits(), 1u);
  }
  EXPECT_EQ(executor.pendingWaits(), 0u);
  executor.advance(2);
  EXPECT_EQ(trace, std::vector<std::string>{"started"});
}

TEST(TaskTest, ADetachedTaskLogsAnEscapingErrorOnceAndFreesItself) {
  LogCapture capture;
  Executor executor;
  auto late = [&]() -> Task<void> {
    co_await delay(executor, 1);
    throw std::runtime_error("server said no");
  };
  auto atOnce = []() -> Task<void> {
    throw std::runtime_error("at once");
    // Never reached, but it makes the lambda a coroutine. Without it the throw would leave the
    // call itself instead of being stored in the task.
    co_return;
  };
  auto quiet = [&]() -> Task<void> { co_await delay(executor, 1); };
  detach(late(), "getWallet");
  detach(atOnce(), "getProfile");
  detach(quiet(), "quiet");
  executor.advance(1);
  // getProfile comes first although it was detached second: it had already failed when detach
  // received it, while getWallet fails only in the advance. The quiet task adds no line.
  EXPECT_EQ(LogCapture::lines(), (std::vector<std::string>{
                                     "Unobserved task error in getProfile: at once",
                                     "Unobserved task error in getWallet: server said no"}));
}

TEST(SpawnTest, ATaskSpawnedOnALifetimeDiesWithItUnresumed) {
  Executor executor;
  auto owner = std::make_unique<reactive::Lifetime>();
  int resumed = 0;
  auto waiting = [&]() -> Task<void> {
    co_await delay(executor, 1);
    ++resumed;
  };
  spawn(*owner, waiting(), "controller wait");
  spawn(*owner, waiting(), "second wait");
  // Ending the lifetime destroys both parked coroutines, so their waits leave the executor and the
  // later advance finds nothing to resume.
  owner.reset();
  executor.advance(2);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(executor.pendingWaits(), 0u);
}

TEST(SpawnTest, AFinishedSpawnedTaskUnregistersAndReportsItsError) {
  LogCapture capture;
  Executor executor;
  reactive::Lifetime owner;
  int resumed = 0;
  auto ok = [&]() -> Task<void> {
    co_await delay(executor, 1);
    ++resumed;
  };
  auto failing = [&]() -> Task<void> {
    co_await delay(executor, 1);
    throw std::runtime_error("late failure");
  };
  spawn(owner, ok(), "ok");
  spawn(owner, failing(), "failing");
  executor.advance(1);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(LogCapture::lines(),
            std::vector<std::string>{"Unobserved task error in failing: late failure"});
  owner.end();  // nothing left registered: must not touch the finished tasks
}

TEST(ExecutorTest, PostedWorkRunsOnTheNextPassInOrder) {
  Executor executor;
  std::vector<int> order;
  executor.post([&] {
    order.push_back(1);
    executor.post([&] { order.push_back(3); });
  });
  executor.post([&] { order.push_back(2); });
  // Work posted during a pass is left for the next one, so 3 is missing here although its post ran
  // before 2 was recorded.
  executor.runPosted();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  executor.runPosted();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace ff::async
