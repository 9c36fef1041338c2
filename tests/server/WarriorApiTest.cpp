/*
 * Acts as one signed-in player on the warrior endpoints and compares the replies with later reads,
 * so a change must also last beyond its own answer. The fixture hatches two warriors before each
 * test. The models first and second stay as they were at set-up and serve as the old values, while
 * warrior() fetches the present ones. Two steps go straight to the database: one sets experience,
 * one reads a stored token.
 */
#include "TestSupport.hpp"
#include "rules/WarriorRules.hpp"

namespace ff::server::test {
namespace {

class WarriorApi : public ::testing::Test {
 protected:
  // The eggs must be granted before hatch() looks for them, and both hatched before the list is
  // read. at() throws if fewer than two warriors came back, instead of reading past the end.
  void SetUp() override {
    alice = server.player("alice");
    server.grant("alice", "GEN2", 2);
    hatch();
    hatch();
    auto list = ok<std::vector<Ref<WarriorModel>>>(alice->get("character/user"));
    first = list->at(0);
    second = list->at(1);
  }
  // Looks up the storage id on each call, then opens one egg from the first row matching the
  // keyword. That row must exist, so a test that hatches more has to grant more eggs first.
  void hatch() {
    auto eggs = ok<DataInventory>(alice->get("storage", Parameters{{"page", 1}, {"pageSize", 200}, {"keyword", "Second"}}));
    ok<OpenEggGen2Model>(alice->post("storage/open-egg-gen-2", Parameters{{"storageId", eggs->data->front()->id}}));
  }
  Ref<WarriorModel> warrior(const std::string& unique) {
    return ok<WarriorModel>(alice->get("character/detail/" + unique));
  }

  // Declared before the client so that it is destroyed after it, as members go in reverse order.
  TestServer server;
  std::unique_ptr<ApiClient> alice;
  Ref<WarriorModel> first;
  Ref<WarriorModel> second;
};

TEST_F(WarriorApi, TheFirstWarriorIsTheDefaultAndAnotherCanBeChosen) {
  EXPECT_EQ(first->isDefault, 1);
  EXPECT_EQ(second->isDefault, 0);
  EXPECT_EQ(first->uniqueNumber.size(), 9u);
  EXPECT_NE(WarriorRules::hero(first->heroType), nullptr) << first->heroType;
  EXPECT_EQ(first->levelUpEpx, 100);
  EXPECT_EQ(ok<WarriorModel>(alice->get("character/get-default"))->id, first->id);

  // Choosing the second warrior must also clear the flag on the first, and get-default has to
  // agree with the flags.
  auto chosen = ok<WarriorModel>(alice->post("character/selected-default", Parameters{{"uniqueNumber", second->uniqueNumber}}));
  EXPECT_EQ(chosen->isDefault, 1);
  EXPECT_EQ(warrior(first->uniqueNumber)->isDefault, 0);
  EXPECT_EQ(ok<WarriorModel>(alice->get("character/get-default"))->id, second->id);
  EXPECT_EQ(refusal(alice->get("character/detail/123")), 404);
  EXPECT_EQ(refusal(alice->get("character/detail/")), 400);

  auto rank = ok<RankWarriorModel>(alice->get("character/rank/detail?characterId=" + std::to_string(first->id)));
  ASSERT_TRUE(rank && rank->character);
  EXPECT_GE(rank->rank, 1);
  EXPECT_EQ(rank->character->uniqueNumber, first->uniqueNumber);
}

TEST_F(WarriorApi, RenameTrimsAndRefusesBadNames) {
  auto renamed = ok<WarriorModel>(
      alice->post("character/name-update", Parameters{{"uniqueNumber", first->uniqueNumber}, {"characterName", "  Blaze  "}}));
  EXPECT_EQ(renamed->heroName, "Blaze");
  EXPECT_EQ(warrior(first->uniqueNumber)->heroName, "Blaze");
  // Empty, only blanks, and 21 characters, one above the limit. None may touch the stored name,
  // which is read again after the loop.
  for (const std::string& bad : std::vector<std::string>{"", "   ", std::string(21, 'x')}) {
    EXPECT_EQ(refusal(alice->post("character/name-update",
                                  Parameters{{"uniqueNumber", first->uniqueNumber}, {"characterName", bad}})),
              400);
  }
  EXPECT_EQ(warrior(first->uniqueNumber)->heroName, "Blaze");
}

TEST_F(WarriorApi, BattlesSpendEnergyEarnKeysAndExperienceAndFillTheHistory) {
  auto one = ok<BattleOneModel>(alice->post("battle/enemy/roll-one?characterId=" + std::to_string(first->id), Parameters{}));
  ASSERT_TRUE(one && one->character && one->rollRounds);
  ASSERT_GE(one->rollRounds->size(), 3u);
  for (const auto& round : *one->rollRounds) {
    EXPECT_GE(round->characterRollNumber, 1);
    EXPECT_LE(round->enemyRollNumber, 6);
  }
  EXPECT_TRUE(one->result == "WIN" || one->result == "DRAW" || one->result == "LOSE");
  EXPECT_EQ(one->character->usedEnergy, 1);
  EXPECT_EQ(one->character->expPoint, one->expPoint);
  // Relies on the player starting with no keys: the wallet must equal what this single battle
  // earned.
  EXPECT_EQ(ok<WalletStorageModel>(alice->get("wallet/storage"))->keyPoint, one->keyPoint);

  auto all = ok<BattleAllModel>(alice->post("battle/enemy/roll-all?characterId=" + std::to_string(first->id), Parameters{}));
  ASSERT_TRUE(all && all->battles && all->character);
  // first still holds the energy from before the battles, and roll-one has used one unit. With an
  // energy of 5, roll-all must fight 4 battles and bring usedEnergy to 5.
  EXPECT_EQ(static_cast<int>(all->battles->size()), first->energy - 1) << "every battle the energy allows";
  EXPECT_EQ(all->character->usedEnergy, first->energy);
  int keys = one->keyPoint;
  for (const auto& battle : *all->battles) {
    EXPECT_GE(battle->rollRounds->size(), 3u);
    keys += battle->keyPoint;
  }
  EXPECT_EQ(ok<WalletStorageModel>(alice->get("wallet/storage"))->keyPoint, keys) << "no key lost or doubled";
  EXPECT_EQ(refusal(alice->post("battle/enemy/roll-one?characterId=" + std::to_string(first->id), Parameters{})), 603);

  auto history = ok<DataHistoryMatch>(alice->get("battle/enemy/history", Parameters{{"page", 1}, {"pageSize", 100}}));
  ASSERT_TRUE(history && history->data);
  // One battle from roll-one plus energy - 1 from roll-all makes energy in total, so each battle
  // is recorded once.
  EXPECT_EQ(history->total, first->energy);
  EXPECT_EQ(history->page, "1");
  EXPECT_EQ(history->pageSize, "100");
  EXPECT_EQ(history->data->front()->characterId, first->id);
  EXPECT_EQ(history->data->front()->username, "alice");
  auto enemy = ok<EnemyModel>(alice->get("enemy/get-default"));
  EXPECT_EQ(enemy->isDefault, 1);
}

TEST_F(WarriorApi, RechargeAndLevelUpFollowTheirConditions) {
  const std::string unique = first->uniqueNumber;
  EXPECT_EQ(refusal(alice->post("character/recharge", Parameters{{"uniqueNumber", unique}})), 605) << "energy left";
  EXPECT_EQ(refusal(alice->post("character/level/upgrade", Parameters{{"uniqueNumber", unique}})), 604);
  // Uses up the energy so that the recharge is allowed. The balance is read after the battles, so
  // the difference of 20 belongs to the recharge alone.
  ok<BattleAllModel>(alice->post("battle/enemy/roll-all?characterId=" + std::to_string(first->id), Parameters{}));
  const float before = ok<WalletModel>(alice->get("wallet/detail"))->balance;
  auto recharged = ok<WarriorModel>(alice->post("character/recharge", Parameters{{"uniqueNumber", unique}}));
  EXPECT_GT(recharged->energy, recharged->usedEnergy);
  EXPECT_FLOAT_EQ(ok<WalletModel>(alice->get("wallet/detail"))->balance, before - 20.0f) << "paid in coins";

  // Sets the experience directly, so the result is exact whatever the battles earned. The first
  // level costs 100, so 130 leaves 30, and the next one asks for 200.
  server.app().database().write([&](Connection& c) { c.run("UPDATE warriors SET exp_point = 130 WHERE unique_number = ?1", unique); });
  const int attack = warrior(unique)->attack;
  auto up = ok<WarriorModel>(alice->post("character/level/upgrade", Parameters{{"uniqueNumber", unique}}));
  EXPECT_EQ(up->level, 2);
  EXPECT_EQ(up->expPoint, 30);
  EXPECT_GT(up->attack, attack);
  EXPECT_EQ(up->levelUpEpx, 200);
}

TEST_F(WarriorApi, EquippingMovesAnItemOntoTheWarriorWithItsBonus) {
  server.grant("alice", "SKILL_BOOK", 1);
  server.grant("alice", "HAT_GIONG", 1);
  auto stacks = ok<DataInventory>(alice->get("storage", Parameters{{"page", 1}, {"pageSize", 200}}));
  int book = 0, seed = 0;
  for (const auto& s : *stacks->data) {
    if (s->item->itemCode == "SKILL_BOOK") book = s->id;
    if (s->item->itemCode == "HAT_GIONG") seed = s->id;
  }
  EXPECT_EQ(refusal(alice->post("character-item/equip-item", Parameters{{"uniqueNumber", first->uniqueNumber}, {"storageId", seed}})), 605);
  auto equipped = ok<EquipItemModel>(
      alice->post("character-item/equip-item", Parameters{{"uniqueNumber", first->uniqueNumber}, {"storageId", book}}));
  ASSERT_TRUE(equipped);
  EXPECT_EQ(equipped->characterId, first->id);
  EXPECT_EQ(equipped->attack, 5);
  EXPECT_EQ(warrior(first->uniqueNumber)->attack, first->attack + 5);
  EXPECT_EQ(refusal(alice->post("character-item/equip-item", Parameters{{"uniqueNumber", first->uniqueNumber}, {"storageId", book}})), 601)
      << "the only book is worn now";
  // The unique number is sent here as an integer, but as text to equip-item. Nine digits reach at
  // most 999999999, which fits a 32-bit int.
  auto items = ok<std::vector<Ref<ItemCharacterModel>>>(
      alice->get("character-item/all-item", Parameters{{"uniqueNumber", std::stoi(first->uniqueNumber)}}));
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ(items->front()->item_item_code, "SKILL_BOOK");
  EXPECT_TRUE(ok<std::vector<Ref<ItemCharacterModel>>>(
                  alice->get("character-item/all-item", Parameters{{"uniqueNumber", std::stoi(second->uniqueNumber)}}))
                  ->empty());
}

TEST_F(WarriorApi, ATokenOfAnySizeCreatesOneWarriorOnce) {
  // This is 2 to the power 128 plus 1, too big for a 64-bit integer and not exact in a double. A
  // raw body carries the digits unchanged.
  const std::string body = R"({"tokenId":340282366920938463463374607431768211457,"uri":"ipfs://hero/1"})";
  auto created = ok<WarriorModel>(alice->send("POST", "character/create", body));
  ASSERT_TRUE(created);
  EXPECT_EQ(created->photo, "ipfs://hero/1");
  // The same token again is a conflict and adds nothing: the count below is 3, two hatched and one
  // created.
  EXPECT_EQ(refusal(alice->send("POST", "character/create", body)), 409);
  EXPECT_EQ(refusal(alice->send("POST", "character/create", R"({"tokenId":-5,"uri":""})")), 400);
  EXPECT_EQ(refusal(alice->send("POST", "character/create", R"({"tokenId":1.5,"uri":""})")), 400);
  EXPECT_EQ(ok<std::vector<Ref<WarriorModel>>>(alice->get("character/user"))->size(), 3u);
  // Reads the column as text to compare every digit. A missing row gives an empty string, which
  // fails the comparison.
  const auto stored = server.app().database().read([&](Connection& c) {
    auto s = c.query("SELECT token_id FROM warriors WHERE id = ?1", created->id);
    return s.step() ? s.text(0) : "";
  });
  EXPECT_EQ(stored, "340282366920938463463374607431768211457") << "every digit kept";
}

}  // namespace
}  // namespace ff::server::test
