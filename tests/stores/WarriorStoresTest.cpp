#include "stores/CharacterMainStore.hpp"
#include "stores/NameCharacterStore.hpp"
#include "stores/RankWarriorStore.hpp"
#include "stores/UpgradeCharacterStore.hpp"
#include "stores/WarriorStore.hpp"
#include "StoreActionCases.hpp"

#include <fmt/format.h>

#include <atomic>
#include <future>
#include <mutex>

namespace ff {
namespace {

using test::ActionCase;
using test::probe;
using test::StartOutcome;

// Leaves energy out, so kWarrior gives "7 W-7 Ash"; the recharge row reads energy with a probe of
// its own and expects "3".
std::string warriorDigest(const WarriorModel& w) { return fmt::format("{} {} {}", w.id, w.uniqueNumber, w.heroName); }
constexpr const char* kWarrior = R"({"id":7,"uniqueNumber":"W-7","heroName":"Ash","energy":3})";

struct WarriorStoresTest : test::StoreActionFixture {
  // Runs one action to its end.
  void finish() {
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return http.requestsInFlight() == 0; }));
  }

  // All five stores share the fixture's http, so finish() can wait for a request from whichever
  // store sent it. The base fixture is built before these members and destroyed after them.
  WarriorStore warriors{http};
  CharacterMainStore main{http};
  NameCharacterStore name{http};
  UpgradeCharacterStore upgrade{http};
  RankWarriorStore rank{http};
};

TEST_F(WarriorStoresTest, EachActionSendsItsRequestAndWritesItsState) {
  // The count comes first, so two entries give "2 Ash Fern" and an empty list gives "0". A null
  // entry is printed as "null" rather than dereferenced.
  auto list = [](const std::vector<Ref<WarriorModel>>& l) {
    std::string out = std::to_string(l.size());
    for (const auto& w : l) out += " " + (w ? w->heroName : std::string("null"));
    return out;
  };
  // A row holds the name, the call, the probe, then the expected method, target and body, the
  // reply, the expected digest and whether Loading is raised. Replies here are the bare data,
  // without the success and data wrapper that the later tests write out.
  runTable({
      {"getWarrior(true)", [&] { warriors.getWarrior(true); },
       probe<WarriorState, std::vector<Ref<WarriorModel>>>(warriors.State, &WarriorState::ListWarrior, list), "GET",
       "/api/character/user", "", R"([{"heroName":"Ash"},{"heroName":"Fern"}])", "2 Ash Fern", true},
      // A push-triggered reload never raises Loading.
      {"getWarrior(false)", [&] { warriors.getWarrior(false); },
       probe<WarriorState, std::vector<Ref<WarriorModel>>>(warriors.State, &WarriorState::ListWarrior, list), "GET",
       "/api/character/user", "", R"([{"heroName":"Ash"}])", "1 Ash", false},
      // The unique number follows the path directly: no separator, no query.
      {"getWarriorDetail", [&] { warriors.getWarriorDetail("A1B2", true); },
       probe<WarriorDetailState, WarriorModel>(warriors.WarriorDetailState, &WarriorDetailState::Warrior, warriorDigest),
       "GET", "/api/character/detail/A1B2", "", kWarrior, "7 W-7 Ash", true},
      {"selectWarriorDefault", [&] { warriors.selectWarriorDefault("W-7", false); },
       probe<WarriorSelectDefaultState, WarriorModel>(warriors.WarriorSelectDefaultState,
                                                       &WarriorSelectDefaultState::Warrior, warriorDigest),
       "POST", "/api/character/selected-default", R"({"uniqueNumber":"W-7"})", kWarrior, "7 W-7 Ash", false},
      {"rechargeWarriors", [&] { warriors.rechargeWarriors("W-7", true); },
       probe<RechargeWarriorState, WarriorModel>(warriors.RechargeWarriorState, &RechargeWarriorState::RechargeWarrior,
                                                  [](const WarriorModel& w) { return std::to_string(w.energy); }),
       "POST", "/api/character/recharge", R"({"uniqueNumber":"W-7"})", kWarrior, "3", true},
      {"equipItem", [&] { warriors.equipItem("W-7", 12, true); },
       probe<EquipItemWarriorState, EquipItemModel>(
           warriors.EquipItemWarriorState, &EquipItemWarriorState::EquipItemWarrior,
           [](const EquipItemModel& e) { return fmt::format("{} {}", e.itemId, e.storageId); }),
       "POST", "/api/character-item/equip-item", R"({"uniqueNumber":"W-7","storageId":12})",
       R"({"id":1,"itemId":30,"storageId":12})", "30 12", true},
      // A token id beyond 64 bits goes as a JSON number with all its digits.
      {"createWarrior",
       [&] { warriors.createWarrior(*BigInteger::parse("123456789012345678901234567890"), "ipfs://x/1", true); },
       probe<WarriorCreateState, WarriorModel>(warriors.WarriorCreateState, &WarriorCreateState::Warrior, warriorDigest),
       "POST", "/api/character/create", R"({"tokenId":123456789012345678901234567890,"uri":"ipfs://x/1"})", kWarrior,
       "7 W-7 Ash", true},
      {"getCharacterMain", [&] { main.getCharacterMain(); },
       probe<CharacterMainState, WarriorModel>(main.State, &CharacterMainState::Warrior, warriorDigest), "GET",
       "/api/character/get-default", "", kWarrior, "7 W-7 Ash", true},
      {"changeNameCharacter", [&] { name.changeNameCharacter("W-7", "Ash & Co", true); },
       probe<NameCharacterState, WarriorModel>(name.State, &NameCharacterState::Warrior, warriorDigest), "POST",
       "/api/character/name-update", R"({"uniqueNumber":"W-7","characterName":"Ash & Co"})",
       R"({"id":7,"uniqueNumber":"W-7","heroName":"Ash & Co"})", "7 W-7 Ash & Co", true},
      // Keeps the earlier outcome while it runs, and always raises Loading.
      {"upgradeCharacter", [&] { upgrade.upgradeCharacter("W-7"); },
       probe<UpdateLeveCharacterState, WarriorModel>(upgrade.State, &UpdateLeveCharacterState::Warrior, warriorDigest),
       "POST", "/api/character/level/upgrade", R"({"uniqueNumber":"W-7"})", kWarrior, "7 W-7 Ash", true,
       StartOutcome::Kept},
      // A negative id keeps its minus sign.
      {"getRankWarrior(-5)", [&] { rank.getRankWarrior(-5, false); },
       probe<RankWarriorState, RankWarriorModel>(
           rank.State, &RankWarriorState::RankWarrior,
           [](const RankWarriorModel& r) { return fmt::format("{} {}", r.rank, r.character ? r.character->id : -1); }),
       "GET", "/api/character/rank/detail?characterId=-5", "", R"({"rank":4,"character":{"id":9}})", "4 9", false},
      {"getRankWarrior(42)", [&] { rank.getRankWarrior(42, true); },
       probe<RankWarriorState, RankWarriorModel>(rank.State, &RankWarriorState::RankWarrior,
                                                 [](const RankWarriorModel& r) { return std::to_string(r.rank); }),
       "GET", "/api/character/rank/detail?characterId=42", "", R"({"rank":1})", "1", true},
  });
}

TEST_F(WarriorStoresTest, AnEmptyRosterIsASuccessWithAnEmptyList) {
  server.answerJson(R"({"success":1,"data":[]})");
  warriors.getWarrior(true);
  finish();
  EXPECT_EQ(warriors.State.Success.peek(), true);
  // A null pointer would mean that no list was written, which differs from a list with no entries.
  // It also has to stop the test, because the next line dereferences it.
  ASSERT_NE(warriors.State.ListWarrior.peek(), nullptr);
  EXPECT_TRUE(warriors.State.ListWarrior.peek()->empty());
}

// A unique number that holds path or query characters stays one path segment.
TEST_F(WarriorStoresTest, AUniqueNumberCannotLeaveItsPathSegment) {
  // Each slash becomes %2F, the question mark %3F, the equals sign %3D, the hash %23 and the space
  // %20, while dots stay as they are. Left raw, the slashes would add path segments, and the
  // question mark would start a query.
  warriors.getWarriorDetail("../../auth/login?x=1#y z", true);
  finish();
  EXPECT_EQ(server.last().target, "/api/character/detail/..%2F..%2Fauth%2Flogin%3Fx%3D1%23y%20z");
}

// Each result is a new record: a reaction on the main warrior sees the change even when the
// server sends the same fields again, and the record read before is left as it was.
TEST_F(WarriorStoresTest, TheMainWarriorIsReplacedByANewRecordNeverEdited) {
  int runs = 0;
  // The count sits in the function that reads Warrior, so it counts re-evaluations and needs no
  // effect, hence the nullptr. It is set up before the first request so that both replies are
  // counted.
  reactive::reaction(main.State.Lifetime(), [&] { (void)main.State.Warrior(); ++runs; }, nullptr, "mainWarrior");
  server.answerJson(R"({"success":1,"data":{"id":7,"heroName":"Ash"}})");
  main.getCharacterMain();
  finish();
  reactive::flush();
  // Holding this reference through the second reply keeps the old record readable and its address
  // from being reused, so the pointer comparison below means something.
  const Ref<WarriorModel> first = main.State.Warrior.peek();
  ASSERT_NE(first, nullptr);

  // Same id, new name: an edit in place would turn the held record's name into Rowan as well.
  server.answerJson(R"({"success":1,"data":{"id":7,"heroName":"Rowan"}})");
  main.getCharacterMain();
  finish();
  reactive::flush();
  EXPECT_NE(main.State.Warrior.peek(), first);
  EXPECT_EQ(main.State.Warrior.peek()->heroName, "Rowan");
  EXPECT_EQ(first->heroName, "Ash");
  // One first run, then one for each of the two replies.
  EXPECT_EQ(runs, 3);
}

// A roster read by the server before a rename made here and answered after it keeps the new name;
// a roster asked for after the rename shows what the server holds, whatever was renamed here.
TEST_F(WarriorStoresTest, ARosterAnsweredAfterARenameKeepsTheNewName) {
  std::mutex mutex;
  std::string serverName = "Moss";
  std::promise<void> released;
  std::shared_future<void> release = released.get_future().share();
  std::atomic<int> rosterReads = 0;
  server.answer([&](const httplib::Request&, httplib::Response& response) {
    std::string name;
    {
      std::lock_guard lock(mutex);
      name = serverName;
    }
    // The second read is held: the server has read the roster, its answer is still on the way.
    if (++rosterReads == 2) release.wait();
    response.set_content(fmt::format(R"({{"success":1,"data":[{{"id":1,"uniqueNumber":"E-1","heroName":"Ember"}},)"
                                      R"({{"id":7,"uniqueNumber":"W-7","heroName":"{}"}}]}})",
                                      name),
                         "application/json");
  });
  auto names = [&] {
    std::string out;
    for (const auto& w : *warriors.State.ListWarrior.peek()) out += w->heroName + " ";
    return out;
  };

  warriors.getWarrior(false);
  finish();
  ASSERT_EQ(names(), "Ember Moss ");

  warriors.getWarrior(false);
  ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return rosterReads == 2; }));
  {
    std::lock_guard lock(mutex);
    serverName = "Thorn";
  }
  ASSERT_EQ(warriors.renameInList("W-7", "Thorn"), 1u);
  released.set_value();
  finish();
  EXPECT_EQ(warriors.State.Success.peek(), true);
  EXPECT_EQ(names(), "Ember Thorn ");

  // Renamed since on another device: a roster asked for now shows the server's name.
  {
    std::lock_guard lock(mutex);
    serverName = "Rowan";
  }
  warriors.getWarrior(false);
  finish();
  EXPECT_EQ(names(), "Ember Rowan ");
}

}  // namespace
}  // namespace ff
