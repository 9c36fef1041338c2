/*
 * Plays through chests and eggs over HTTP as one player and follows what each step costs. The
 * tests run as a single story: every call starts from the keys, items and money that the earlier
 * ones left, so their order matters. Refusals are placed between the paid steps, and the later
 * balances show that they took nothing.
 */
#include "TestSupport.hpp"

namespace ff::server::test {
namespace {

class ChestEggApi : public ::testing::Test {
 protected:
  void SetUp() override { alice = server.player("alice"); }
  // Asks the server each time, so the checks see the stored number of keys and not one remembered
  // by the client.
  int keys() { return ok<WalletStorageModel>(alice->get("wallet/storage"))->keyPoint; }
  // Gives the id of the first stack with this code, or 0 when the player has none on the page.
  int stackOf(const std::string& code) {
    auto page = ok<DataInventory>(alice->get("storage", Parameters{{"page", 1}, {"pageSize", 200}}));
    for (const auto& s : *page->data) {
      if (s->item->itemCode == code) return s->id;
    }
    return 0;
  }

  TestServer server;
  std::unique_ptr<ApiClient> alice;
};

TEST_F(ChestEggApi, ChestsCostKeysAndRunOutForTheDayWithCode609) {
  auto chests = ok<RewardListChestModel>(alice->get("storage/reward-chests"));
  ASSERT_TRUE(chests && chests->ruby && chests->amethyst);
  // A copy of the first answer, which keeps the full day's values for the sums below.
  const auto ruby = *chests->ruby;
  EXPECT_GT(chests->amethyst->keyNumber, ruby.keyNumber);
  // openDay counts the openings still left today: it starts at the maximum and reaches 0.
  EXPECT_EQ(ruby.openDay, ruby.maxOpenDay);
  EXPECT_EQ(refusal(alice->post("storage/reward-chests/open", Parameters{{"chestItemId", ruby.id}})), 602);
  EXPECT_EQ(refusal(alice->post("storage/reward-chests/open", Parameters{{"chestItemId", 77}})), 404);

  // Enough keys for two openings more than the day allows, so the limit must be what ends
  // open-all. With 2 keys a chest and a limit of 5, for example, 14 keys become 12 after one
  // opening and 4 after the remaining four.
  server.giveKeys("alice", ruby.keyNumber * (ruby.maxOpenDay + 2));
  auto one = ok<OpenChestModel>(alice->post("storage/reward-chests/open", Parameters{{"chestItemId", ruby.id}}));
  ASSERT_TRUE(one);
  EXPECT_GE(one->quantity, 1);
  EXPECT_FALSE(one->itemCode.empty());
  EXPECT_EQ(keys(), ruby.keyNumber * (ruby.maxOpenDay + 1));

  auto rest = ok<std::vector<Ref<OpenChestModel>>>(alice->post("storage/reward-chests/open-all", Parameters{{"chestItemId", ruby.id}}));
  EXPECT_EQ(static_cast<int>(rest->size()), ruby.maxOpenDay - 1) << "the day's limit, not the keys, stops it";
  EXPECT_EQ(keys(), ruby.keyNumber * 2);
  EXPECT_EQ(ok<RewardListChestModel>(alice->get("storage/reward-chests"))->ruby->openDay, 0);
  EXPECT_EQ(refusal(alice->post("storage/reward-chests/open", Parameters{{"chestItemId", ruby.id}})), 609);
  EXPECT_EQ(refusal(alice->post("storage/reward-chests/open-all", Parameters{{"chestItemId", ruby.id}})), 609);
  EXPECT_EQ(keys(), ruby.keyNumber * 2) << "a refused opening spends nothing";

  // A full 24 hours reaches the next day whatever the time was before.
  server.clock().advance(24 * 3600);
  EXPECT_EQ(ok<RewardListChestModel>(alice->get("storage/reward-chests"))->ruby->openDay, ruby.maxOpenDay);
}

TEST_F(ChestEggApi, FragmentsCraftAnEggThatCanBeTransferredAndGen2Hatches) {
  auto fee = ok<CraftEgg1FeeModel>(alice->get("storage/crafting-egg-open-fee"));
  ASSERT_TRUE(fee && fee->storage);
  EXPECT_FLOAT_EQ(fee->feeCrafting, 50.0f);
  // The fee answer describes the fragment stack even at quantity 0, which is how the test learns
  // the item's id.
  EXPECT_EQ(fee->storage->quantity, 0);
  const int partItem = fee->storage->itemId;
  EXPECT_EQ(refusal(alice->post("storage/crafting-egg", Parameters{{"itemId", partItem}})), 601);

  server.grant("alice", "GEN1", 6);
  // Fragments are in stock by now, so 605 is about the wrong item, whereas the 601 above was about
  // too few.
  EXPECT_EQ(refusal(alice->post("storage/crafting-egg", Parameters{{"itemId", partItem + 1}})), 605);
  auto egg = ok<CraftEgg1Model>(alice->post("storage/crafting-egg", Parameters{{"itemId", partItem}}));
  ASSERT_TRUE(egg);
  EXPECT_EQ(egg->quantity, 1);
  // Six fragments less one left means that an egg takes five. The balance falls once by the fee of
  // 50, from 500 to 450, so the two refused attempts were free.
  EXPECT_EQ(ok<CraftEgg1FeeModel>(alice->get("storage/crafting-egg-open-fee"))->storage->quantity, 1);
  EXPECT_FLOAT_EQ(ok<WalletModel>(alice->get("wallet/detail"))->balance, 450.0f);

  // The fragment left over is a real stack of Alice's but not an egg, hence 605. The egg itself
  // can go only once: the second try gives 601.
  EXPECT_EQ(refusal(alice->put("storage/transfer-gen1", Parameters{{"storageId", stackOf("GEN1")}})), 605);
  EXPECT_EQ(envelope<RawJson>(alice->put("storage/transfer-gen1", Parameters{{"storageId", egg->id}})).Success, 1);
  EXPECT_EQ(refusal(alice->put("storage/transfer-gen1", Parameters{{"storageId", egg->id}})), 601);

  server.grant("alice", "GEN2", 1);
  auto hatched = ok<OpenEggGen2Model>(alice->post("storage/open-egg-gen-2", Parameters{{"storageId", stackOf("GEN2")}}));
  ASSERT_TRUE(hatched);
  EXPECT_EQ(hatched->isDefault, 1) << "the first warrior becomes the default one";
  auto warriors = ok<std::vector<Ref<WarriorModel>>>(alice->get("character/user"));
  ASSERT_EQ(warriors->size(), 1u);
  EXPECT_EQ(warriors->front()->uniqueNumber, hatched->uniqueNumber);
}

}  // namespace
}  // namespace ff::server::test
