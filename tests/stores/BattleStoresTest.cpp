/*
 * Checks the battle, default enemy and match history stores: the requests they send, the state
 * they write and, for the enemy, the text kept in preferences. Battle actions return tasks, which
 * a test either spawns on a lifetime or holds and waits for, while the other actions are plain
 * calls followed through the HTTP client. Each test queues a server reply or table row, starts the
 * action, polls until it ends and then reads the state.
 */
#include "async/Spawn.hpp"
#include "engine/Preferences.hpp"
#include "models/Config.hpp"
#include "stores/BattleStore.hpp"
#include "stores/EnemyDefaultStore.hpp"
#include "stores/HistoryMatchStore.hpp"
#include "StoreActionCases.hpp"

#include <fmt/format.h>

namespace ff {
namespace {

using test::ActionCase;
using test::probe;
using test::StartOutcome;

struct BattleStoresTest : test::StoreActionFixture {
  // Polls until no request is in flight. ASSERT_TRUE leaves only this helper when it fails, so the
  // calling test carries on with its next line.
  void finish() {
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return http.requestsInFlight() == 0; }));
  }

  // Declared before enemy, whose constructor takes it; members are built in declaration order.
  engine::Preferences preferences;
  BattleStore battle{http};
  EnemyDefaultStore enemy{http, preferences};
  HistoryMatchStore history{http};
  // Being the last member, it is destroyed first, while the stores used by its tasks still exist.
  reactive::Lifetime callers;  // what the combat screen's lifetime is to the battle tasks
};

// The battle digests count list entries and print 0 for a missing list, so two empty rollRounds
// objects end "WIN 1 2" with a 2.
TEST_F(BattleStoresTest, EachActionSendsItsRequestAndWritesItsState) {
  runTable({
      // The warrior's id goes into the path's query; the body is an empty object.
      {"BattleOne(7)", [&] { async::spawn(callers, battle.BattleOne(7), "BattleOne"); },
       probe<BattleOneState, BattleOneModel>(
           battle.State, &BattleOneState::battleOneModel,
           [](const BattleOneModel& b) { return fmt::format("{} {} {}", b.result, b.keyPoint, b.rollRounds ? b.rollRounds->size() : 0); }),
       "POST", "/api/battle/enemy/roll-one?characterId=7", "{}",
       R"({"result":"WIN","keyPoint":1,"expPoint":5,"rollRounds":[{},{}]})", "WIN 1 2", true},
      {"BattleAll(12)", [&] { async::spawn(callers, battle.BattleAll(12), "BattleAll"); },
       probe<BattleAllState, BattleAllModel>(
           battle.BattleAllState, &BattleAllState::battleAllModel,
           [](const BattleAllModel& b) { return fmt::format("{} {}", b.result, b.battles ? b.battles->size() : 0); }),
       "POST", "/api/battle/enemy/roll-all?characterId=12", "{}", R"({"result":"LOSE","battles":[{},{},{}]})",
       "LOSE 3", true},
      {"getDefautEnemy", [&] { enemy.getDefautEnemy(); },
       probe<EnemyDefaultState, EnemyModel>(enemy.State, &EnemyDefaultState::Enemy,
                                            [](const EnemyModel& e) { return fmt::format("{} {}", e.id, e.enemyName); }),
       "GET", "/api/enemy/get-default", "", R"({"id":3,"enemyName":"Ogre","level":4})", "3 Ogre", true},
      // Keeps the earlier outcome while it runs, raises Loading and the phase label.
      {"getHistoryMatch", [&] { history.getHistoryMatch(); },
       probe<HistoryMatchState, std::vector<Ref<HistoryMatchModel>>>(
           history.State, &HistoryMatchState::ListHistoryMatch,
           [](const std::vector<Ref<HistoryMatchModel>>& list) {
             std::string out;
             // Each match leaves a trailing space, which is why the expected text is "1:WIN 2:LOSE
             // " with a space at the end.
             for (const auto& m : list) out += fmt::format("{}:{} ", m->id, m->battleResult);
             return out;
           }),
       "GET", "/api/battle/enemy/history?page=1&pageSize=100", "",
       R"({"total":2,"page":"1","pageSize":"100","data":[{"id":1,"battleResult":"WIN"},{"id":2,"battleResult":"LOSE"}]})",
       "1:WIN 2:LOSE ", true, StartOutcome::Kept, true},
  });
}

// The battle task ends when the state is written, so the combat screen may wait for it.
TEST_F(BattleStoresTest, ABattleTaskEndsOnceItsResultIsWritten) {
  server.answerJson(R"({"success":0,"code":605,"message":"no energy"})");
  // Loading is checked before any poll, so the task has to run as far as raising it within this
  // call.
  auto task = battle.BattleOne(7);
  EXPECT_TRUE(battle.State.Loading.peek());
  // Waits on the task itself, not on the request count, because the end of the task is what
  // promises that the state is written.
  ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return task.done(); }));
  task.result();
  EXPECT_FALSE(battle.State.Loading.peek());
  EXPECT_EQ(battle.State.Success.peek(), false);
  // The expected message is derived from code 605, not taken from the reply's "no energy".
  EXPECT_EQ(battle.State.Message.peek(), HttpTransportExcepton::translate(605));
  EXPECT_EQ(battle.State.StateName.peek(), "");  // never written
}

// A good reply stores the enemy as JSON text; the failing replies after it must neither clear nor
// overwrite that text.
TEST_F(BattleStoresTest, TheStoredEnemyChangesOnlyOnSuccess) {
  server.answerJson(R"({"success":1,"data":{"id":3,"enemyName":"Ogre","level":4}})");
  enemy.getDefautEnemy();
  finish();
  // Compared as a string, so key order counts. Fields absent from the reply appear with defaults:
  // empty strings, zeros, and null for the three timestamps.
  const std::string text =
      R"({"id":3,"enemyName":"Ogre","enemyType":"","level":4,"isDefault":0,"photo":"","baseHp":0,"baseAttack":0,)"
      R"("baseDefend":0,"baseAtkSpeed":0,"createdAt":null,"updatedAt":null,"deletedAt":null})";
  EXPECT_EQ(preferences.getString(Config::ENEMY_DEFAULT), text);
  // Two ways to fail: a success flag with null data, which still gives a false outcome, and a
  // plain refusal with a code.
  for (const char* reply : {R"({"success":1,"data":null})", R"({"success":0,"code":603,"message":"no"})"}) {
    server.answerJson(reply);
    enemy.getDefautEnemy();
    finish();
    EXPECT_EQ(enemy.State.Success.peek(), false) << reply;
    EXPECT_EQ(preferences.getString(Config::ENEMY_DEFAULT), text) << reply;
  }
}

// Without the reset, a second success in a row reaches a watching reaction only through the new list.
TEST_F(BattleStoresTest, RepeatedHistoryReadsNotifyOnlyThroughTheNewList) {
  std::vector<std::string> seen;
  const HistoryMatchState& state = history.State;
  // The first run happens on creation and records "empty", before any request.
  reactive::reaction(
      state.Lifetime(),
      [&] { seen.push_back(test::show(state.Success()) + (state.ListHistoryMatch() ? " list" : "")); }, nullptr,
      "historyMatchState");
  // The list sits one level down, in data.data. Though empty, it still counts as present, so the
  // reaction appends " list".
  server.answerJson(R"({"success":1,"data":{"data":[]}})");
  for (int i = 0; i < 2; ++i) {
    history.getHistoryMatch();
    finish();
    reactive::flush();
  }
  // The second read leaves Success at true, yet the new list object, just as empty as the first,
  // adds a third entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"empty", "true list", "true list"}));
  // The phase label still reads "LOADING" after both reads have finished, so it cannot tell
  // whether a read is running.
  EXPECT_EQ(state.StateName.peek(), "LOADING");
}

}  // namespace
}  // namespace ff
