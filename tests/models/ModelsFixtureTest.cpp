// Every group of wire records decoded from a realistic reply body (tests/fixtures/json), through the
// envelope as the transport does. The fixtures mix letter cases, nulls, numbers sent as text and
// members the records do not declare.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "models/AccountModels.hpp"
#include "models/FarmModels.hpp"
#include "models/LoginModels.hpp"
#include "models/ShopModels.hpp"
#include "models/WarriorModels.hpp"
#include "models/HttpTransportResponse.hpp"
#include "json/Codec.hpp"

namespace ff {
namespace {

std::string fixture(const std::string& name) {
  // FF_SOURCE_DIR has to come from the build, which lets the tests find the fixtures from any
  // working directory.
  std::ifstream in(std::string(FF_SOURCE_DIR) + "/tests/fixtures/json/" + name);
  // Only records the failure and goes on; a file that did not open then yields an empty string,
  // and the message names it.
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The Data of a fixture's envelope, which must be a success; a list payload T gives Ref<T> too.
template <class T>
Ref<T> data(const std::string& name) {
  auto reply = json::decode<HttpTransportResponse<T>>(fixture(name));
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not compile in a
  // function that returns a Ref.
  EXPECT_EQ(reply.Success, 1) << name;
  EXPECT_TRUE(reply.Data) << name;
  // Whatever was decoded encodes to JSON that decodes to the same JSON.
  if (reply.Data) {
    std::string once = json::encode(*reply.Data);
    // Comparing the two texts needs no equality operator on T. The first encoding is the
    // reference, not the fixture, whose key case and undeclared members need not survive decoding.
    EXPECT_EQ(json::encode(json::decode<T>(once)), once) << name;
  }
  // A default record stands in for missing Data, so the caller's dereferences stay valid and its
  // checks fail one by one instead of crashing the run.
  return reply.Data ? reply.Data : std::make_shared<T>();
}

// As a payload this gives two levels of pointer, a Ref to a vector of Refs, hence the
// (*maps)[1]->levelUpExp form in the tests below.
template <class T>
using List = std::vector<Ref<T>>;

TEST(AccountModels, DecodeFromFixtures) {
  auto profile = data<ProfileModel>("profile_detail.json");
  EXPECT_EQ(profile->id, 41);
  EXPECT_EQ(profile->characterNumber, 3);  // "CharacterNumber"
  EXPECT_EQ(profile->level, 4);            // "LEVEL"
  EXPECT_EQ(profile->countLoginTimes, 37);  // "37"
  // An empty optional keeps "no value" apart from a balance of 0.
  EXPECT_EQ(profile->walletBalance, std::nullopt);
  EXPECT_EQ(profile->createdAt, "2024-01-10T02:00:00.000Z");  // a plain string in ProfileModel
  EXPECT_EQ(profile->address, "");
  // This deletedAt is not an optional; the member itself remembers that it holds null. Other
  // records declare deletedAt as an optional and are compared with nullopt.
  EXPECT_TRUE(profile->deletedAt.isNull());
  EXPECT_EQ(profile->avatar, "http://127.0.0.1:8080/static/avatars/ann.png");

  auto wallet = data<WalletModel>("wallet_detail.json");
  EXPECT_FLOAT_EQ(wallet->balance, 1234.5f);
  EXPECT_EQ(wallet->totalVexo, 250);
  EXPECT_EQ(wallet->totalDuska, 75);
  EXPECT_TRUE(wallet->createdAt.isIso());
  // The text is kept as received, with its +07:00 offset, and is not converted to UTC.
  EXPECT_EQ(wallet->updatedAt.text(), "2024-05-01T08:30:00+07:00");

  auto storage = data<WalletStorageModel>("wallet_storage.json");
  // The expected record is filled by position, so reordering the members of WalletStorageModel
  // changes what 250, 75 and 6 are compared with.
  EXPECT_EQ(*storage, (WalletStorageModel{250, 75, 6}));

  auto upgrade = data<UpgradeLevelUserModel>("user_level_upgrade.json");
  EXPECT_EQ(upgrade->level, 5);
  EXPECT_EQ(upgrade->gem, "120");
  EXPECT_EQ(upgrade->verified, std::nullopt);
  ASSERT_TRUE(upgrade->userWallet);
  EXPECT_FLOAT_EQ(upgrade->userWallet->balance, 1134.5f);
  EXPECT_EQ(upgrade->userWallet->deletedAt, std::nullopt);
  // The secret sits in a decoded record here, so this covers masking through encodeForLog as well
  // as on plain text. Both checks are needed: the first would also pass if the password member
  // were dropped, and the second shows that the key stays with a masked value.
  std::string logged = json::encodeForLog(*upgrade);
  EXPECT_EQ(logged.find("argon2id"), std::string::npos);
  EXPECT_NE(logged.find(R"("password":"***")"), std::string::npos);

  // The temporary Ref lives until the comparison is done, so reading rank through it needs no
  // named variable.
  EXPECT_EQ(data<RankUserModel>("rank_user.json")->rank, 12);
}

TEST(LoginModels, DecodeFromFixtureAndLogWithoutTokens) {
  auto login = data<LoginData>("login.json");
  EXPECT_EQ(login->accessToken.size(), 64u);
  EXPECT_EQ(login->refreshToken.substr(0, 4), "0a1b");
  ASSERT_TRUE(login->userInfo);
  EXPECT_EQ(login->userInfo->username, "ann");
  EXPECT_EQ(login->userInfo->email, "ann@example.test");
  EXPECT_EQ(login->userInfo->lastLoginDate, std::nullopt);
  // A value whose shape is not fixed is held as its JSON text, so even an object in deletedAt
  // decodes without loss.
  EXPECT_EQ(login->userInfo->deletedAt.json, R"({"at":"2024-06-01","by":"admin"})");
  std::string logged = json::encodeForLog(*login);
  // Searching for the token values themselves, not their keys, catches a leak under any member
  // name. The username check below proves that the rest of the record was still logged.
  EXPECT_EQ(logged.find(login->accessToken), std::string::npos);
  EXPECT_EQ(logged.find(login->refreshToken), std::string::npos);
  EXPECT_NE(logged.find(R"("username":"ann")"), std::string::npos);
}

TEST(FarmModels, DecodeFromFixtures) {
  auto land = data<DataLandModel>("user_plot_detail.json");
  EXPECT_EQ(land->userLandLevel, 3);
  ASSERT_TRUE(land->userPlots);
  // ASSERT stops the test here, because the indexing below would read past the end of a shorter
  // list.
  ASSERT_EQ(land->userPlots->size(), 3u);
  // These references point into records owned by land, which therefore has to stay alive until the
  // last check on them.
  const LandModel& sown = *(*land->userPlots)[0];
  const LandModel& empty = *(*land->userPlots)[1];
  const LandModel& ripe = *(*land->userPlots)[2];
  EXPECT_EQ(sown.plantId, std::optional<int>(0));  // 0 counts as sown
  EXPECT_EQ(sown.isWatered, std::optional<int>(0));
  EXPECT_EQ(sown.plantHarvestQuantity, "5");  // a number into a text field
  EXPECT_EQ(sown.plantSell, "12.5");
  // plantedAt is an optional date, so its presence is tested first; && keeps isIso from being
  // called on an empty one.
  EXPECT_TRUE(sown.plantedAt && sown.plantedAt->isIso());
  EXPECT_EQ(empty.id, 102);  // "Id"
  // Together with the sown plot above this fixes the rule for callers: test whether plantId has a
  // value, not whether it is nonzero.
  EXPECT_EQ(empty.plantId, std::nullopt);
  EXPECT_EQ(empty.plantedAt, std::nullopt);
  EXPECT_EQ(empty.isWatered, std::nullopt);  // absent
  EXPECT_EQ(empty.plotIndex, 2);
  EXPECT_EQ(ripe.isHarvest, std::optional<int>(1));
  EXPECT_EQ(ripe.isFertilized, std::nullopt);

  auto weather = data<LandWeatherModel>("plot_weather.json");
  EXPECT_EQ(weather->effectName, "Good Weather");
  EXPECT_FLOAT_EQ(weather->efficiency, 1.25f);
  // Text that is not a date does not fail the decode; it is kept and can be read back through
  // text().
  EXPECT_EQ(weather->updatedAt.text(), "not a date");

  auto plant = data<PlantModel>("plant_default.json");
  EXPECT_EQ(plant->id, 4);
  // JSON escapes are resolved on decoding: the member holds real quotes and a real line break.
  EXPECT_EQ(plant->description, "Sweet \"golden\" corn\nfor everyone");

  auto maps = data<List<SettingMapModel>>("maps_level.json");
  ASSERT_EQ(maps->size(), 2u);
  EXPECT_EQ((*maps)[1]->levelUpExp, 250);
  EXPECT_EQ((*maps)[0]->updatedAt, std::nullopt);

  auto rank = data<RankUserLandModel>("land_rank.json");
  EXPECT_EQ(rank->rank, 5);
  ASSERT_TRUE(rank->land);
  EXPECT_EQ(rank->land->tokenId, 1001);

  auto ware = data<DetailWareHouseModel>("warehouse_detail.json");
  EXPECT_EQ(ware->baseHp, std::nullopt);
  // The optional holds 0 here, unlike baseHp above, which holds nothing. Code that treats both as
  // zero loses that difference.
  EXPECT_EQ(ware->baseAttack, std::optional<float>(0));
  EXPECT_EQ(ware->baseDefend, std::optional<float>(0));  // "0"

  auto fee = data<CraftEgg1FeeModel>("craft_egg_fee.json");
  EXPECT_FLOAT_EQ(fee->feeCrafting, 2.5f);
  ASSERT_TRUE(fee->storage);
  EXPECT_EQ(fee->storage->quantity, 14);
  EXPECT_EQ(fee->storage->itemId, 90);

  EXPECT_FLOAT_EQ(data<CraftEgg1Model>("craft_egg.json")->havest, 0.5f);
  auto egg = data<OpenEggGen2Model>("open_egg_gen2.json");
  EXPECT_EQ(egg->heroType, "Knox");
  EXPECT_EQ(egg->tokenId, std::nullopt);
  EXPECT_EQ(egg->lifeTime, 365);

  auto chests = data<RewardListChestModel>("reward_chests.json");
  // Both pointers are checked at once, since the next two lines dereference them.
  ASSERT_TRUE(chests->ruby && chests->amethyst);
  EXPECT_EQ(chests->ruby->keyNumber, 3);
  EXPECT_EQ(chests->amethyst->openDay, 3);  // "AMETHYST", "3"
  // A nested record that was not supplied leaves a null Ref, so each chest has to be tested before
  // use.
  EXPECT_FALSE(chests->character);

  auto rewards = data<List<OpenChestModel>>("open_all_chests.json");
  ASSERT_EQ(rewards->size(), 2u);
  EXPECT_EQ((*rewards)[1]->itemCode, "ENERGY_1");
}

TEST(WarriorModels, DecodeFromFixtures) {
  auto warriors = data<List<WarriorModel>>("character_user.json");
  ASSERT_EQ(warriors->size(), 2u);
  // Both references borrow from warriors, so the list must outlive them.
  const WarriorModel& main = *(*warriors)[0];
  const WarriorModel& other = *(*warriors)[1];
  EXPECT_EQ(main.isDefault, std::optional<int>(1));
  EXPECT_EQ(main.lifeTime, std::nullopt);
  EXPECT_EQ(main.heroType, "Dion");
  EXPECT_EQ(other.id, 13);
  EXPECT_EQ(other.uniqueNumber, "10293848");  // a number into a text field
  EXPECT_EQ(other.energy, 10);
  EXPECT_EQ(other.usedEnergy, 10);
  // The flag is empty rather than 0 for this warrior, so code looking for the default one has to
  // compare with 1.
  EXPECT_EQ(other.isDefault, std::nullopt);

  auto enemy = data<EnemyModel>("enemy_default.json");
  EXPECT_EQ(enemy->enemyName, "Scarecrow");
  EXPECT_TRUE(enemy->deletedAt.isNull());

  auto one = data<BattleOneModel>("battle_roll_one.json");
  EXPECT_EQ(one->result, "WIN");
  ASSERT_TRUE(one->character && one->rollRounds);
  EXPECT_EQ(one->character->keyPoint, 7);
  ASSERT_EQ(one->rollRounds->size(), 3u);
  // The double dereference compares the records by value, not the pointers; {5, 1} is filled in
  // member order.
  EXPECT_EQ(*(*one->rollRounds)[2], (ResultOneBattle{5, 1}));

  auto all = data<BattleAllModel>("battle_roll_all.json");
  ASSERT_TRUE(all->battles);
  ASSERT_EQ(all->battles->size(), 3u);
  // An empty list and no list are different results: battle 1 has a rollRounds with no entries,
  // battle 2 has a null Ref. Code that loops over the rounds must test the pointer first.
  EXPECT_TRUE((*all->battles)[1]->rollRounds && (*all->battles)[1]->rollRounds->empty());
  EXPECT_FALSE((*all->battles)[2]->rollRounds);
  EXPECT_EQ((*all->battles)[2]->keyPoint, 1);

  auto history = data<DataHistoryMatch>("battle_history.json");
  // The paging members page and pageSize are text in this record, so callers must convert them
  // before doing arithmetic.
  EXPECT_EQ(history->page, "1");
  EXPECT_EQ(history->pageSize, "10");
  ASSERT_TRUE(history->data);
  ASSERT_EQ(history->data->size(), 2u);
  EXPECT_FALSE((*history->data)[0]->isPvp);
  EXPECT_EQ((*history->data)[1]->battleResult, "LOSE");
  EXPECT_EQ((*history->data)[1]->updatedAt, std::nullopt);

  auto rank = data<RankWarriorModel>("character_rank.json");
  EXPECT_EQ(rank->rank, 3);
  ASSERT_TRUE(rank->character);
  EXPECT_EQ(rank->character->heroName, "Dion the Brave");

  auto equip = data<EquipItemModel>("equip_item.json");
  EXPECT_EQ(equip->storageId, 501);
  EXPECT_EQ(equip->deletedAt, std::nullopt);

  auto items = data<List<ItemCharacterModel>>("character_items.json");
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[0]->item_item_code, "SWORD_1");
  EXPECT_EQ((*items)[1]->characterItem_id, 301);
  EXPECT_EQ((*items)[1]->item_item_code, "BOOK_2");
}

TEST(ShopModels, DecodeFromFixtures) {
  auto shop = data<DataShop>("shop_search.json");
  // total is a number while page and pageSize are text, even within one record.
  EXPECT_EQ(shop->total, 3);
  EXPECT_EQ(shop->page, "1");
  EXPECT_EQ(shop->pageSize, "200");
  ASSERT_TRUE(shop->data);
  ASSERT_EQ(shop->data->size(), 3u);
  const ProductModel& potion = *(*shop->data)[1];
  EXPECT_EQ(potion.itemId, 62);
  EXPECT_FLOAT_EQ(potion.purchaseMoney, 3.25f);
  EXPECT_EQ(potion.description, "");
  // isFavorite carries a number, not a yes or no: reading it as a bool would turn 2 into 1.
  EXPECT_EQ(potion.isFavorite, 2);
  EXPECT_EQ(potion.itemNew, 1);
  EXPECT_FLOAT_EQ((*shop->data)[2]->saleMoney, 50.75f);

  auto detail = data<ShopItemDetail>("shop_detail.json");
  ASSERT_TRUE(detail->itemData);
  EXPECT_EQ(detail->itemData->description, "Adds attack");
  EXPECT_EQ(detail->itemData->baseAttack, 5);

  auto storage = data<DataInventory>("storage.json");
  EXPECT_EQ(storage->total, 2);
  ASSERT_TRUE(storage->data);
  ASSERT_EQ(storage->data->size(), 2u);
  const InventoryModel& sword = *(*storage->data)[0];
  ASSERT_TRUE(sword.item);
  // baseHp, baseAttack and summonRate of a stored item are optionals, so a missing stat differs
  // from the 0 checked for the second entry below.
  EXPECT_EQ(sword.item->summonRate, std::nullopt);
  EXPECT_EQ(sword.item->baseAttack, std::optional<float>(5));
  EXPECT_EQ((*storage->data)[1]->quantity, 0);
  EXPECT_EQ((*storage->data)[1]->item->baseHp, std::optional<float>(0));

  auto stack = data<InventoryDetailModel>("storage_detail.json");
  EXPECT_FLOAT_EQ(stack->purchasemoney, 12.5f);
  EXPECT_FLOAT_EQ(stack->saleMoney, 6.0f);
  ASSERT_TRUE(stack->item);
  EXPECT_EQ(stack->item->baseHp, std::nullopt);
  EXPECT_EQ(stack->deletedAt, std::nullopt);

  EXPECT_EQ(data<OpenMoneyBagModel>("money_bag.json")->zkGift, 25);

  auto friends = data<List<Friend>>("friends.json");
  ASSERT_EQ(friends->size(), 2u);
  EXPECT_EQ((*friends)[0]->friendName, "bob");
  EXPECT_EQ((*friends)[1]->status, "PENDING");
  EXPECT_EQ((*friends)[1]->acceptDate, "");
}

TEST(ShopModels, PagesWithEmptyOrMissingData) {
  // The lower-case keys reach Success and Data because member names match without regard to case.
  // An empty array still creates the list, so the pointer is set and the size is 0.
  auto empty = json::decode<HttpTransportResponse<DataShop>>(R"({"success":1,"data":{"total":0,"data":[]}})");
  ASSERT_TRUE(empty.Data && empty.Data->data);
  EXPECT_TRUE(empty.Data->data->empty());
  auto missing = json::decode<HttpTransportResponse<DataInventory>>(R"({"success":1,"data":{"total":0}})");
  ASSERT_TRUE(missing.Data);
  // With no "data" member the inner Ref stays null although the envelope's Data is set; total
  // being 0 does not promise a list to read.
  EXPECT_FALSE(missing.Data->data);
}

TEST(FarmModels, PlantModelRoundTripsThroughItsStoredJson) {
  PlantModel plant;
  plant.id = 4;
  // Quotes, a line break, a tab and a non-ASCII letter all need correct escaping or copying to
  // survive the trip.
  plant.plantName = "Corn \"sweet\"";
  plant.itemId = 31;
  plant.plantCode = "CORN";
  plant.isDefault = 1;
  plant.description = "line one\nline two\t\u00e9";
  plant.harvestQuantity = 6;
  plant.timeMaturity = 7200;
  // A negative amount checks that the sign is kept.
  plant.purchase = -20;
  plant.sell = 25;
  plant.expPoint = 15;
  std::string stored = json::encode(plant);
  // Comparing whole records catches a member that is written but not read back, because the values
  // set above differ from one another's defaults.
  EXPECT_EQ(json::decode<PlantModel>(stored), plant);
  // The same text also decodes straight into a Ref, which allocates the record.
  EXPECT_EQ(json::decode<Ref<PlantModel>>(stored)->id, 4);
}

TEST(FarmModels, EmptySettingMapIsStoredAsEmptyArray) {
  // An empty list is written as [] and not as null, so stored text can be told apart from no list
  // at all, and decoding and encoding it again gives the same text.
  EXPECT_EQ(json::encode(List<SettingMapModel>{}), "[]");
  auto empty = json::decode<HttpTransportResponse<List<SettingMapModel>>>(R"({"success":1,"data":[]})");
  ASSERT_TRUE(empty.Data);
  EXPECT_EQ(json::encode(*empty.Data), "[]");
}

}  // namespace
}  // namespace ff
