#include "stores/GraftPartEggStore.hpp"
#include "stores/RewardChestStore.hpp"
#include "stores/TranferEggStore.hpp"
#include "StoreActionCases.hpp"

#include <fmt/format.h>

namespace ff {
namespace {

using test::ActionCase;
using test::outcomeOnly;
using test::probe;
using test::StartOutcome;
using test::withCode;

struct ChestEggStoresTest : test::StoreActionFixture {
  void finish() {
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return http.requestsInFlight() == 0; }));
  }

  RewardChestStore chests{http};
  GraftPartEggStore eggs{http};
  TranferEggStore transfer{http};
};

TEST_F(ChestEggStoresTest, EachChestActionSendsItsRequestAndWritesItsState) {
  // Shows an opened chest as code and quantity, so itemCode GEN1 with quantity 2 reads "GEN1 x2".
  auto reward = [](const OpenChestModel& r) { return fmt::format("{} x{}", r.itemCode, r.quantity); };
  runTable({
      {"getListRewardChest", [&] { chests.getListRewardChest(); },
       probe<RewardChestState, RewardListChestModel>(
           chests.State, &RewardChestState::ListRewardChest,
           [](const RewardListChestModel& l) {
             // Takes a different field from each chest, ruby's id 1 and amethyst's keyNumber 3,
             // which gives "1 3"; a chest missing from the reply would show as -1 instead of being
             // dereferenced.
             return fmt::format("{} {}", l.ruby ? l.ruby->id : -1, l.amethyst ? l.amethyst->keyNumber : -1);
           }),
       "GET", "/api/storage/reward-chests", "", R"({"ruby":{"id":1},"amethyst":{"id":2,"keyNumber":3}})", "1 3", true},
      // A refusal or a failed request also keeps its code; an absent record does not touch it.
      {"openOneChestReward", [&] { chests.openOneChestReward(1); },
       withCode(probe<OpenOneChestState, OpenChestModel>(chests.OneChestState, &OpenOneChestState::OpenOneChest, reward),
                chests.OneChestState, &OpenOneChestState::Code),
       "POST", "/api/storage/reward-chests/open", R"({"chestItemId":1})", R"({"itemCode":"GEN1","quantity":2})",
       "GEN1 x2", true},
      {"openAllChestReward", [&] { chests.openAllChestReward(2); },
       withCode(probe<OpenAllChestState, std::vector<Ref<OpenChestModel>>>(
                    chests.AllChestState, &OpenAllChestState::OpenAllChest,
                    [](const std::vector<Ref<OpenChestModel>>& l) { return std::to_string(l.size()); }),
                chests.AllChestState, &OpenAllChestState::Code),
       "POST", "/api/storage/reward-chests/open-all", R"({"chestItemId":2})",
       R"([{"itemCode":"GEN1"},{"itemCode":"TUI_TIEN"},{"itemCode":"HAT"}])", "3", true},
  });
}

TEST_F(ChestEggStoresTest, EachEggActionSendsItsRequestAndWritesItsState) {
  // Egg ids travel under different names: graftPartEgg(9) sends an itemId, while openEggGen2(31)
  // and transferEggGen1(31) send a storageId. The starting outcome differs too, so a screen
  // watching these states sees false during some calls and empty during others.
  runTable({
      // Reads false, not empty, while it runs.
      {"getCraftEggOpenFee", [&] { eggs.getCraftEggOpenFee(); },
       probe<CraftEggOpenFeeState, CraftEgg1FeeModel>(
           eggs.CraftEggOpenFeeState, &CraftEggOpenFeeState::craftEgg1Fee,
           [](const CraftEgg1FeeModel& f) {
             // The fee and the nested quantity are joined, 2.5 and 4 giving "2.5 4"; the storage
             // part may be absent and then reads -1.
             return fmt::format("{} {}", f.feeCrafting, f.storage ? f.storage->quantity : -1);
           }),
       "GET", "/api/storage/crafting-egg-open-fee", "", R"({"feeCrafting":2.5,"storage":{"itemId":9,"quantity":4}})",
       "2.5 4", true, StartOutcome::False},
      {"graftPartEgg", [&] { eggs.graftPartEgg(9); },
       probe<GraftPartEggState, CraftEgg1Model>(eggs.State, &GraftPartEggState::craftEgg1,
                                                [](const CraftEgg1Model& e) { return fmt::format("{} {}", e.id, e.quantity); }),
       "POST", "/api/storage/crafting-egg", R"({"itemId":9})", R"({"id":31,"quantity":1})", "31 1", true},
      {"openEggGen2", [&] { eggs.openEggGen2(31); },
       probe<OpenEggGen2State, OpenEggGen2Model>(
           eggs.OpenEggGen2State, &OpenEggGen2State::openEggGen2,
           [](const OpenEggGen2Model& w) { return fmt::format("{} {}", w.heroId, w.heroName); }),
       "POST", "/api/storage/open-egg-gen-2", R"({"storageId":31})", R"({"heroId":8,"heroName":"Nyx"})", "8 Nyx", true,
       StartOutcome::False},
      // No result check and no data: null is a success too; a PUT sends the query and the body.
      {"transferEggGen1", [&] { eggs.transferEggGen1(31); }, outcomeOnly(eggs.TransferEgg1State), "PUT",
       "/api/storage/transfer-gen1?storageId=31", R"({"storageId":31})", R"({"success":1})", "", true,
       StartOutcome::Empty, false, false},
      {"TranferEggStore.getRankUser", [&] { transfer.getRankUser(); },
       probe<TranferEggState, RankUserModel>(transfer.State, &TranferEggState::RankUser,
                                             [](const RankUserModel& r) { return fmt::format("{} {}", r.username, r.rank); }),
       "GET", "/api/profile/rank/detail", "", R"({"username":"ann","rank":3})", "ann 3", true, StartOutcome::False},
  });
  // The transfer reports only its outcome: even after a success its record stays null, so a reader
  // must look at Success and not wait for data.
  EXPECT_EQ(eggs.TransferEgg1State.transferEgg1.peek(), nullptr);
}

// The code of an earlier refusal stays through a later success.
TEST_F(ChestEggStoresTest, AChestRefusalKeepsItsCodeThroughALaterSuccess) {
  server.answerJson(R"({"success":0,"code":609,"message":"no keys"})");
  chests.openOneChestReward(1);
  finish();
  // The number is stored next to the false outcome, which lets a reader tell this refusal from
  // others without comparing message texts.
  EXPECT_EQ(chests.OneChestState.Code.peek(), 609);
  EXPECT_EQ(chests.OneChestState.Success.peek(), false);
  // Replaces the refusal for the next call; the first call has already finished, so it cannot
  // receive this answer.
  server.answerJson(R"({"success":1,"data":{"itemCode":"HAT","quantity":1}})");
  chests.openOneChestReward(1);
  finish();
  EXPECT_EQ(chests.OneChestState.Success.peek(), true);
  // A success does not clear the code, so 609 says something about the latest call only while
  // Success is false. Check Success before using it.
  EXPECT_EQ(chests.OneChestState.Code.peek(), 609);
  // Opening all chests has a state of its own, so the refusal of a single chest leaves its code
  // empty.
  EXPECT_EQ(chests.AllChestState.Code.peek(), std::nullopt);
}

}  // namespace
}  // namespace ff
