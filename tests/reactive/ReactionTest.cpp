#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"
#include "reactive/State.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ff::reactive {
namespace {

struct ActionState : State<props::StateName, props::Success, props::Loading, props::Message> {
  using State::State;
  Observable<int> count{this};
};

struct ReactionTest : ::testing::Test {
  ~ReactionTest() override { flush(); }
  Lifetime store;
  ActionState state{store};
};

TEST_F(ReactionTest, SeveralWritesBeforeAFlushGiveOneRunThatSeesThemAll) {
  std::vector<std::string> seen;
  reaction(store, [&] {
    seen.push_back(std::to_string(state.Loading.get()) + "/" +
                   (state.Success.get() ? (*state.Success.get() ? "true" : "false") : "empty") + "/" +
                   state.Message.get() + "/" + std::to_string(state.count.get()));
  }, nullptr, "four");
  state.Success = false;
  state.Loading = true;
  state.Message = "Timeout";
  state.count = 4;
  EXPECT_EQ(seen.size(), 1u);  // nothing runs before the flush
  flush();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "1/false/Timeout/4");
}

// A watcher of Success sees every finished action only when the action resets the outcome first.
TEST_F(ReactionTest, ResettingTheOutcomeNotifiesEachSuccessWithoutItOnlyTheFirst) {
  std::vector<std::optional<bool>> seen;
  reaction(store, [&] { seen.push_back(state.Success.get()); }, nullptr, "outcome");
  for (int call = 0; call < 2; ++call) {
    state.Success = std::nullopt;  // reset (the first one writes the value the reaction saw)
    flush();                       // the reply arrives in a later frame
    state.Success = true;
    flush();
  }
  EXPECT_EQ(seen, (std::vector<std::optional<bool>>{std::nullopt, true, std::nullopt, true}));

  seen.clear();
  state.Success = true;
  flush();
  state.Success = true;
  flush();
  EXPECT_TRUE(seen.empty());
}

TEST_F(ReactionTest, AReactionOnAStateThatAlreadyHoldsAnOutcomeActsInItsFirstRun) {
  state.Success = false;
  state.Message = "Error";
  std::string shown;
  reaction(store, [&] {
    if (state.Success.get() == false) {
      shown = state.Message.get();
      state.Message = "";  // the controller clears the message after showing it
    }
  }, nullptr, "earlier screen");
  EXPECT_EQ(shown, "Error");
  EXPECT_EQ(state.Message.peek(), "");
  flush();  // its own write queued it once more; it finds nothing new to show
  EXPECT_EQ(shown, "");
}

TEST_F(ReactionTest, DependenciesAreRebuiltOnEveryRun) {
  int runs = 0;
  reaction(store, [&] {
    ++runs;
    if (state.Loading.get()) (void)state.count.get();
    else (void)state.Message.get();
  }, nullptr, "branch");
  state.Loading = true;
  flush();
  ASSERT_EQ(runs, 2);
  state.Message = "only read in the first run";
  flush();
  EXPECT_EQ(runs, 2);
  state.count = 9;
  flush();
  EXPECT_EQ(runs, 3);
}

TEST_F(ReactionTest, WritesMadeDuringAFlushRunInTheNextFlushNeverInsideABody) {
  std::vector<std::string> order;
  bool inBody = false;
  reaction(store, [&] {
    EXPECT_FALSE(inBody);
    inBody = true;
    order.push_back("writer " + std::to_string(state.count.get()));
    if (state.count.peek() == 1) state.Message = "written by a body";
    inBody = false;
  }, nullptr, "writer");
  reaction(store, [&] {
    EXPECT_FALSE(inBody);
    order.push_back("reader " + state.Message.get());
  }, nullptr, "reader");
  order.clear();
  state.count = 1;
  flush();
  EXPECT_EQ(order, std::vector<std::string>{"writer 1"});
  flush();
  EXPECT_EQ(order, (std::vector<std::string>{"writer 1", "reader written by a body"}));
  EXPECT_FALSE(pending());
}

TEST_F(ReactionTest, AnErrorGoesToTheHandlerAndTheReactionKeepsItsDependencies) {
  std::vector<std::string> errors;
  int runs = 0;
  reaction(store, [&] {
    ++runs;
    if (state.count.get() == 1) throw std::runtime_error("body failed");
  }, [&](std::exception_ptr e) { errors.push_back(log::describe(e)); }, "failing");
  int otherRuns = 0;
  reaction(store, [&] { (void)state.count.get(); ++otherRuns; }, nullptr, "other");

  state.count = 1;
  flush();
  EXPECT_EQ(errors, std::vector<std::string>{"body failed"});
  EXPECT_EQ(otherRuns, 2);  // one failing body does not stop the others
  state.count = 2;
  flush();
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ReactionTest, WithoutAHandlerTheErrorIsLoggedWithTheReactionName) {
  static std::vector<std::string> lines;
  lines.clear();
  log::setSink([](log::Level, std::string_view text) { lines.emplace_back(text); });
  reaction(store, [&] {
    if (state.count.get() == 1) throw std::runtime_error("no widget");
  }, nullptr, "battleOneState");
  state.count = 1;
  flush();
  log::setSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "battleOneState: no widget");
}

// A reaction on a state object's lifetime and a screen's lifetime never runs after either ended,
// whichever ends first and whether or not it is queued at that moment.
TEST(ReactionLifetimes, ARegisteredReactionNeverRunsAfterEitherLifetimeEnded) {
  for (bool screenEndsFirst : {true, false}) {
    for (bool queuedAtEnd : {true, false}) {
      auto storeLife = std::make_unique<Lifetime>();
      auto state = std::make_unique<ActionState>(*storeLife);
      auto screen = std::make_unique<Lifetime>();
      int runs = 0;
      reaction(*storeLife, *screen, [&] { (void)state->count.get(); ++runs; }, nullptr, "screen");
      if (queuedAtEnd) state->count = 1;
      if (screenEndsFirst) {
        screen.reset();
        state->count = 2;
      } else {
        storeLife->end();
      }
      flush();
      EXPECT_EQ(runs, 1) << screenEndsFirst << queuedAtEnd;
      state.reset();
      storeLife.reset();
      screen.reset();
      flush();
    }
  }
}

// A reaction disposed while it waits for a flush is freed at once, with everything its body holds:
// when a screen and its stores go away at the end of a run, no flush may follow.
TEST(ReactionLifetimes, AQueuedReactionEndedBeforeAnyFlushIsFreedAtOnce) {
  for (bool screenEnds : {true, false}) {
    auto storeLife = std::make_unique<Lifetime>();
    auto state = std::make_unique<ActionState>(*storeLife);
    auto screen = std::make_unique<Lifetime>();
    auto held = std::make_shared<int>(0);
    int runs = 0;
    reaction(*storeLife, *screen, [&, held] { (void)state->count.get(); ++runs; }, nullptr, "queued");
    state->count = 1;
    ASSERT_TRUE(pending());
    if (screenEnds) {
      screen.reset();
    } else {
      state.reset();
      storeLife.reset();
    }
    EXPECT_EQ(held.use_count(), 1) << screenEnds;  // the body is gone without a flush
    EXPECT_FALSE(pending()) << screenEnds;
    flush();
    EXPECT_EQ(runs, 1) << screenEnds;
  }
}

TEST(ReactionLifetimes, AReactionMayEndAnotherQueuedReactionsLifetime) {
  Lifetime storeLife;
  ActionState state{storeLife};
  auto screen = std::make_unique<Lifetime>();
  int secondRuns = 0;
  reaction(storeLife, [&] {
    if (state.count.get() == 1) screen.reset();
  }, nullptr, "closer");
  reaction(storeLife, *screen, [&] { (void)state.count.get(); ++secondRuns; }, nullptr, "closed");
  state.count = 1;  // queues both; the first ends the second's screen
  flush();
  EXPECT_EQ(secondRuns, 1);
}

TEST(ReactionLifetimes, AChildLifetimeEndsWithItsParentAndOnEndCallbacksRunInReverse) {
  std::vector<int> order;
  Lifetime parent;
  {
    Lifetime child(parent);
    child.onEnd([&] { order.push_back(2); });
    parent.onEnd([&] { order.push_back(1); });
    child.onEnd([&] { order.push_back(3); });
    parent.end();
    EXPECT_TRUE(child.ended());
  }
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
  bool late = false;
  parent.onEnd([&] { late = true; });
  EXPECT_TRUE(late);  // registering on an ended lifetime runs at once
}

TEST(ReactionLifetimes, AReactionCreatedInsideABodyRunsAndTracksOnItsOwn) {
  Lifetime life;
  ActionState state{life};
  int inner = 0;
  int outer = 0;
  reaction(life, [&] {
    ++outer;
    (void)state.count.get();
    if (outer == 1) reaction(life, [&] { (void)state.Message.get(); ++inner; }, nullptr, "inner");
    (void)state.Loading.get();
  }, nullptr, "outer");
  state.Message = "x";
  flush();
  EXPECT_EQ(inner, 2);
  EXPECT_EQ(outer, 1);
  state.Loading = true;
  flush();
  EXPECT_EQ(outer, 2);  // the outer run still tracked what it read after the nested creation
  EXPECT_EQ(inner, 2);
}

}  // namespace
}  // namespace ff::reactive
