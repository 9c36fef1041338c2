#include "reactive/Reaction.hpp"
#include "reactive/State.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace ff::reactive {
namespace {

struct Record {
  int value = 0;
};

struct Sample : State<props::StateName, props::Success, props::Loading, props::Message> {
  using State::State;
  Observable<int> count{this};
  Observable<std::shared_ptr<Record>> record{this};
};

class ObservableTest : public ::testing::Test {
 protected:
  ~ObservableTest() override { flush(); }
  Lifetime lifetime;
  Sample state{lifetime};
};

// Each case writes `first`, lets a reaction read it, then writes `second`: the reaction runs again
// exactly when the two differ by the property's equality.
template <class T>
int runsAfterSecondWrite(Observable<T>& property, T first, T second, Lifetime& owner) {
  Lifetime lifetime(owner);  // this case's reaction ends with the case
  property = first;
  int runs = 0;
  reaction(lifetime, [&] { (void)property.get(); ++runs; }, nullptr, "equality");
  property = second;
  flush();
  return runs - 1;
}

TEST_F(ObservableTest, EqualityIsByValueForValuesAndByIdentityForRecords) {
  auto shared = std::make_shared<Record>();
  EXPECT_EQ(runsAfterSecondWrite(state.Loading, false, false, lifetime), 0);
  EXPECT_EQ(runsAfterSecondWrite(state.Loading, false, true, lifetime), 1);
  EXPECT_EQ(runsAfterSecondWrite(state.count, 7, 7, lifetime), 0);
  EXPECT_EQ(runsAfterSecondWrite(state.count, 7, 8, lifetime), 1);
  EXPECT_EQ(runsAfterSecondWrite(state.Success, std::optional<bool>{}, std::optional<bool>{}, lifetime), 0);
  EXPECT_EQ(runsAfterSecondWrite(state.Success, std::optional<bool>{}, std::optional<bool>{false}, lifetime), 1);
  EXPECT_EQ(runsAfterSecondWrite(state.Success, std::optional<bool>{true}, std::optional<bool>{true}, lifetime), 0);
  EXPECT_EQ(runsAfterSecondWrite(state.Message, std::string("Error"), std::string("Error"), lifetime), 0);
  EXPECT_EQ(runsAfterSecondWrite(state.Message, std::string("Error"), std::string("error"), lifetime), 1);
  EXPECT_EQ(runsAfterSecondWrite(state.record, shared, shared, lifetime), 0);
  EXPECT_EQ(runsAfterSecondWrite(state.record, shared, std::make_shared<Record>(*shared), lifetime), 1);
}

TEST_F(ObservableTest, EqualWriteComparesWithTheCachedValueNotTheField) {
  int runs = 0;
  reaction(lifetime, [&] { (void)state.count.get(); ++runs; }, nullptr, "cache");
  flush();
  ASSERT_EQ(runs, 1);

  // The first write drops the cache; with nothing read since, the equal second write notifies too.
  state.count = 5;
  flush();
  EXPECT_EQ(runs, 2);  // this run read 5 again, so the cache holds 5
  state.count = 5;
  flush();
  EXPECT_EQ(runs, 2);

  state.count = 6;  // invalidates, drops the cache
  state.count = 6;  // no cached value to compare with: invalidates again (already queued)
  flush();
  EXPECT_EQ(runs, 3);
}

TEST_F(ObservableTest, WritesBeforeTheFirstReadJustStore) {
  state.count = 3;
  state.count = 4;
  EXPECT_EQ(state.count.peek(), 4);
  EXPECT_FALSE(pending());
  EXPECT_EQ(state.count.get(), 4);
}

TEST(ObservableLifetime, ReadsAndWritesAfterTheLifetimeEndedThrow) {
  Lifetime lifetime;
  Sample state{lifetime};
  (void)state.Loading.get();  // one property with an atom, the others without
  lifetime.end();
  EXPECT_THROW((void)state.Loading.get(), LifetimeEnded);
  EXPECT_THROW(state.Loading = true, LifetimeEnded);
  EXPECT_THROW(state.Loading = false, LifetimeEnded);  // equal to the value the read cached
  EXPECT_THROW((void)state.Message.get(), LifetimeEnded);
  EXPECT_THROW(state.count = 1, LifetimeEnded);
}

TEST(ObservableSize, AnUnreadPropertyCostsItsFieldAndOnePointer) {
  EXPECT_EQ(sizeof(Observable<int>), 2 * sizeof(void*));  // int padded to a word, plus the slot
  EXPECT_EQ(sizeof(Observable<std::string>), sizeof(std::string) + sizeof(void*));
}

}  // namespace
}  // namespace ff::reactive
