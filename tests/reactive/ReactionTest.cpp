#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"
#include "reactive/State.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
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

// Many reactions queued by one write run once each in the order they subscribed, also when some of
// them, anywhere in the queue, are ended before the flush.
TEST(ReactionLifetimes, QueuedReactionsRunInSubscriptionOrderWithoutTheEndedOnes) {
  Lifetime storeLife;
  ActionState state{storeLife};
  std::vector<std::unique_ptr<Lifetime>> screens;
  std::vector<int> ran;
  for (int i = 0; i < 200; ++i) {
    screens.push_back(std::make_unique<Lifetime>());
    reaction(storeLife, *screens.back(), [&, i] {
      (void)state.count.get();
      ran.push_back(i);
    }, nullptr, "one of many");
  }
  ran.clear();
  state.count = 1;
  std::vector<int> expected;
  for (int i = 0; i < 200; ++i) {
    if (i % 3 == 0) {
      screens[static_cast<std::size_t>(i)].reset();
    } else {
      expected.push_back(i);
    }
  }
  flush();
  EXPECT_EQ(ran, expected);
  EXPECT_FALSE(pending());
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

// Five properties that a reaction reads in an order the test sets before each run.
struct Five : StateBase {
  using StateBase::StateBase;
  Observable<int> p0{this}, p1{this}, p2{this}, p3{this}, p4{this};
  Observable<int>& at(int i) { return *std::array{&p0, &p1, &p2, &p3, &p4}[static_cast<std::size_t>(i)]; }
};

// Which of the five properties a reaction depends on: each one is written alone, and the runs
// it causes are counted.
std::vector<int> dependenciesOf(Five& five, const int& runs) {
  std::vector<int> found;
  for (int i = 0; i < 5; ++i) {
    const int before = runs;
    five.at(i) = five.at(i).peek() + 1;
    flush();
    if (runs == before + 1) found.push_back(i);
    EXPECT_LE(runs, before + 1) << "property " << i;
  }
  return found;
}

// A run that reads another set, or the same set in another order, depends on exactly what it read;
// the next runs with the same reads still do, and so does a run that goes back to the first reads.
// The same when some other lifetime ended just before the run that changes the reads (that run
// checks every read, new properties included).
TEST(ReactionTracking, ARunDependsOnWhatItReadWhateverTheOrder) {
  const std::vector<int> first{0, 1, 2, 3};
  const std::vector<std::vector<int>> cases{
      {0, 2, 1, 3},           // two swapped
      {3, 2, 1, 0},           // reversed
      {1, 2, 3},              // the first one dropped
      {0, 1},                 // only a beginning
      {0, 2, 3},              // one in the middle dropped
      {0, 4, 1, 2, 3},        // a new one in the middle
      {4, 0, 1, 2, 3},        // a new one first
      {0, 1, 2, 3, 4},        // a new one at the end
      {0, 0, 1, 1, 2, 3, 0},  // each read more than once
      {2, 0, 4, 2, 4},        // skipped ones read later, new ones read twice
      {},                     // nothing
  };
  for (bool afterAnEnd : {false, true}) {
    for (const auto& next : cases) {
      const std::string what = ::testing::PrintToString(next) + (afterAnEnd ? " after an end" : "");
      Lifetime life;
      Five five{life};
      std::vector<int> order = first;
      int runs = 0;
      long long sum = 0;
      reaction(life, [&] {
        ++runs;
        for (int i : order) sum += five.at(i).get();
      }, nullptr, "ordered");
      order = next;
      if (afterAnEnd) Lifetime().end();
      five.at(first[0]) = 7;  // runs it with the new order
      flush();
      ASSERT_EQ(runs, 2) << what;
      std::vector<int> expected = next;
      std::sort(expected.begin(), expected.end());
      expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
      EXPECT_EQ(dependenciesOf(five, runs), expected) << what;
      EXPECT_EQ(dependenciesOf(five, runs), expected) << "again " << what;
      if (next.empty()) continue;  // nothing left that could run it again
      order = first;
      five.at(next[0]) = 100;
      flush();
      EXPECT_EQ(dependenciesOf(five, runs), first) << "back " << what;
    }
  }
}

// A property destroyed while reactions depend on it drops out of their dependencies: before a run,
// while one is queued, and in the middle of a run that goes on reading (read in the run before, or
// new in this run, ahead of old dependencies).
TEST(ReactionTracking, APropertyDestroyedWhileAReactionDependsOnItIsForgotten) {
  enum When { Before, WhileQueued, InTheBody, InTheBodyOfItsFirstRead };
  for (When when : {Before, WhileQueued, InTheBody, InTheBodyOfItsFirstRead}) {
    Lifetime life;
    Five five{life};
    auto gone = std::make_unique<Lifetime>();
    auto doomed = std::make_unique<Five>(*gone);
    bool readDoomed = when != InTheBodyOfItsFirstRead;
    bool destroyInBody = false;
    int runs = 0;
    reaction(life, [&] {
      ++runs;
      (void)five.p0.get();
      if (doomed && readDoomed) (void)doomed->p1.get();
      if (destroyInBody) doomed.reset();
      (void)five.p1.get();
      (void)five.p2.get();
    }, nullptr, "reads a doomed property");
    if (when == Before) doomed.reset();
    if (when == WhileQueued) {
      doomed->p1 = 5;
      doomed.reset();
    }
    destroyInBody = when == InTheBody || when == InTheBodyOfItsFirstRead;
    readDoomed = true;
    five.p0 = 1;
    flush();
    EXPECT_EQ(runs, 2) << when;
    EXPECT_EQ(dependenciesOf(five, runs), (std::vector<int>{0, 1, 2})) << when;
  }
}

// Once a lifetime has ended, reading its properties throws, also for a reaction that read them in
// the same order before, and also when the lifetime ends in the middle of the run.
TEST(ReactionTracking, AReadAfterTheLifetimeEndedThrowsInEveryRun) {
  for (bool endInBody : {false, true}) {
    Lifetime life;
    Five five{life};
    Lifetime otherLife;
    Five other{otherLife};
    bool endNow = false;
    std::vector<std::string> errors;
    int runs = 0;
    reaction(life, [&] {
      ++runs;
      (void)five.p0.get();
      if (endNow) otherLife.end();
      (void)other.p0.get();
      (void)five.p1.get();
    }, [&](std::exception_ptr e) { errors.push_back(log::describe(e)); }, "reads an ended state");
    if (endInBody) {
      endNow = true;
    } else {
      otherLife.end();
    }
    five.p0 = 1;
    flush();
    ASSERT_EQ(runs, 2) << endInBody;
    EXPECT_EQ(errors, std::vector<std::string>{"lifetime has ended"}) << endInBody;
    five.p0 = 2;  // still a dependency: read before the throw
    flush();
    EXPECT_EQ(runs, 3) << endInBody;
    EXPECT_EQ(errors.size(), 2u) << endInBody;
  }
}

// A reaction ended by its own body finishes the run without subscribing anything more, and is
// gone afterwards; its new subscriptions of that run are dropped too.
TEST(ReactionTracking, AReactionEndedByItsOwnBodyFinishesTheRunAndIsGone) {
  Lifetime storeLife;
  Five five{storeLife};
  auto screen = std::make_unique<Lifetime>();
  int runs = 0;
  bool close = false;
  reaction(storeLife, *screen, [&] {
    ++runs;
    (void)five.p0.get();
    if (close) {
      (void)five.p3.get();  // new in this run, before the old p1 and p2
      screen.reset();
      (void)five.p4.get();
    }
    (void)five.p1.get();
    (void)five.p2.get();
  }, nullptr, "closes its screen");
  close = true;
  five.p0 = 1;
  flush();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(dependenciesOf(five, runs).empty());
}

// A reaction whose first run flushes runs again in that flush's next one, never inside itself.
TEST(ReactionTracking, AFirstRunThatFlushesDoesNotRunItselfInside) {
  Lifetime life;
  Five five{life};
  int depth = 0;
  int runs = 0;
  reaction(life, [&] {
    ++runs;
    EXPECT_EQ(++depth, 1);
    five.p0 = five.p0.get() + 1;  // queues itself
    if (runs == 1) flush();
    --depth;
  }, nullptr, "flushes");
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(pending());
  flush();
  EXPECT_EQ(runs, 2);
}

// A reaction made inside another's body that reads the same properties leaves the outer run's
// dependencies as the outer body read them.
TEST(ReactionTracking, ANestedRunOnTheSamePropertiesLeavesTheOuterDependencies) {
  Lifetime life;
  Five five{life};
  Lifetime innerLife;
  int runs = 0;
  int innerRuns = 0;
  reaction(life, [&] {
    ++runs;
    (void)five.p1.get();
    (void)five.p0.get();
    if (runs == 2) {
      reaction(innerLife, [&] {
        ++innerRuns;
        (void)five.p1.get();
        (void)five.p3.get();
      }, nullptr, "inner");
    }
    (void)five.p1.get();  // again, after the inner run read it too
    (void)five.p2.get();
  }, nullptr, "outer");
  five.p4 = 0;
  five.p0 = 1;
  flush();
  ASSERT_EQ(innerRuns, 1);
  innerLife.end();
  EXPECT_EQ(dependenciesOf(five, runs), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace ff::reactive
