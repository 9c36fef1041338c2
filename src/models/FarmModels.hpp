/*
 * Value records for plots, plants, weather, eggs, chests and the land ranking, all read and
 * written through the same fields() pattern: the visitor receives a key and a reference for one
 * member after another. Records nest through Ref, so a farm leads to its list of plots and a
 * ranking entry to its land, and each step may be null. Similar records do not agree on types or
 * spelling: a quantity can be text in one and a number in another. Check both declarations before
 * copying values between them.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/Ref.hpp"
#include "models/WarriorModels.hpp"
#include "models/WireTypes.hpp"

// Farming, chest and egg wire records. Field names are the JSON keys, letter for letter.
namespace ff {

// One plot of the player's farm.
struct LandModel {
  int id = 0;
  int userId = 0;
  // Empty when there is no planting time, so test it before doing date arithmetic.
  std::optional<DateTime> plantedAt;
  // Three states are possible: no value, 0 and non-zero. Testing the optional itself only tells
  // whether a value is there; an optional that holds 0 still converts to true, so compare the
  // contained number.
  std::optional<int> isWatered;
  std::optional<int> isFertilized;
  int isLock = 0;
  std::optional<int> isHarvest;
  std::optional<int> harvestTime;
  std::optional<DateTime> harvestDate;
  int plotIndex = 0;
  int status = 0;
  std::string season;
  std::optional<int> weatherId;
  std::optional<int> plantId;
  std::string plantName;
  std::string plantCode;
  std::string plantDescription;
  // Text here, while PlantModel holds harvestQuantity, purchase and sell as int. Convert before
  // calculating, and allow for an empty string, which is the initial value.
  std::string plantHarvestQuantity;
  std::string plantPurchase;
  std::string plantSell;
  int userLandId = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("userId", userId);
    v("plantedAt", plantedAt);
    v("isWatered", isWatered);
    v("isFertilized", isFertilized);
    v("isLock", isLock);
    v("isHarvest", isHarvest);
    v("harvestTime", harvestTime);
    v("harvestDate", harvestDate);
    v("plotIndex", plotIndex);
    v("status", status);
    v("season", season);
    v("weatherId", weatherId);
    v("plantId", plantId);
    v("plantName", plantName);
    v("plantCode", plantCode);
    v("plantDescription", plantDescription);
    v("plantHarvestQuantity", plantHarvestQuantity);
    v("plantPurchase", plantPurchase);
    v("plantSell", plantSell);
    v("userLandId", userLandId);
  }
  bool operator==(const LandModel&) const = default;
};

// The whole farm: the record of the plot list endpoint.
struct DataLandModel {
  // Three cases need handling: the list pointer is null, the list is there but empty, or a single
  // entry in it is null. Copies of the record share the same list, so a plot changed through one
  // copy is seen through the other.
  Ref<std::vector<Ref<LandModel>>> userPlots;
  int userLandLevel = 0;
  int userLandExpPoint = 0;
  // Key spelled "Epx", as in ProfileModel, while SettingMapModel uses "levelUpExp". The two differ
  // by more than letter case, so one key does not match the other.
  int levelUpEpx = 0;

  template <class V>
  void fields(V& v) {
    v("userPlots", userPlots);
    v("userLandLevel", userLandLevel);
    v("userLandExpPoint", userLandExpPoint);
    v("levelUpEpx", levelUpEpx);
  }
};

// The current weather on the player's land.
struct LandWeatherModel {
  int id = 0;
  std::string effectName;
  std::string effectCode;
  std::string description;
  std::string type;
  // A fractional number beside the whole-number probability; mixing the two in one formula
  // converts the int to float.
  float efficiency = 0;
  int probability = 0;
  DateTime createdAt;
  DateTime updatedAt;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("effectName", effectName);
    v("effectCode", effectCode);
    v("description", description);
    v("type", type);
    v("efficiency", efficiency);
    v("probability", probability);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
  }
  bool operator==(const LandWeatherModel&) const = default;
};

// The growth timer of one plot.
struct TimeToHavestModel {
  // Starts at 0, so a record whose key was missing looks the same as one with no time left.
  int remainingTimeToHarvest = 0;

  template <class V>
  void fields(V& v) {
    v("remainingTimeToHarvest", remainingTimeToHarvest);
  }
  bool operator==(const TimeToHavestModel&) const = default;
};

// The result of harvesting one plot.
struct QuantityHavestModel {
  int harvestQuantity = 0;
  // 0 is both the initial value and a possible index, so a missing key cannot be told from plot 0.
  int plotIndex = 0;

  template <class V>
  void fields(V& v) {
    v("harvestQuantity", harvestQuantity);
    v("plotIndex", plotIndex);
  }
  bool operator==(const QuantityHavestModel&) const = default;
};

// A plant; the default plant that the player sows. Also stored as JSON under "PLANT_DEFAULT".
struct PlantModel {
  // The keys listed below serve stored JSON as well as server replies. After a key is renamed,
  // text saved under the old name no longer fills the member, which then keeps its initial value.
  int id = 0;
  std::string plantName;
  int itemId = 0;
  std::string plantCode;
  int isDefault = 0;
  std::string description;
  int harvestQuantity = 0;
  int timeMaturity = 0;
  int purchase = 0;
  int sell = 0;
  int expPoint = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("plantName", plantName);
    v("itemId", itemId);
    v("plantCode", plantCode);
    v("isDefault", isDefault);
    v("description", description);
    v("harvestQuantity", harvestQuantity);
    v("timeMaturity", timeMaturity);
    v("purchase", purchase);
    v("sell", sell);
    v("expPoint", expPoint);
  }
  bool operator==(const PlantModel&) const = default;
};

// One row of the level table; an array of them is stored as JSON under "SETTING_MAP".
struct SettingMapModel {
  int id = 0;
  std::string title;
  int level = 0;
  // Saved tables use this key too, so a new spelling would leave the member at 0 when an older
  // table is read.
  int levelUpExp = 0;
  std::string image;
  // The dates are optional in this record, though createdAt and updatedAt are plain DateTime
  // values in most others; test them before use.
  std::optional<DateTime> createdAt;
  std::optional<DateTime> updatedAt;
  std::optional<DateTime> deletedAt;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("title", title);
    v("level", level);
    v("levelUpExp", levelUpExp);
    v("image", image);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
    v("deletedAt", deletedAt);
  }
  bool operator==(const SettingMapModel&) const = default;
};

// A land as listed in the ranking.
struct UserlandInRankModel {
  int id = 0;
  int userId = 0;
  std::string blockchainAddress;
  std::string season;
  // Worded the opposite way round from isLock in LandModel, so the value must not be copied from
  // one to the other as it stands.
  int isUnlock = 0;
  std::string imageUrl;
  int tokenId = 0;
  int level = 0;
  int expPoint = 0;
  DateTime createdAt;
  DateTime updatedAt;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("userId", userId);
    v("blockchainAddress", blockchainAddress);
    v("season", season);
    v("isUnlock", isUnlock);
    v("imageUrl", imageUrl);
    v("tokenId", tokenId);
    v("level", level);
    v("expPoint", expPoint);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
  }
  bool operator==(const UserlandInRankModel&) const = default;
};

// The player's place in the land ranking.
struct RankUserLandModel {
  int userId = 0;
  std::string username;
  // Check for null before reading the land. The outer userId is a separate member from
  // land->userId, and nothing here keeps the two equal.
  Ref<UserlandInRankModel> land;
  int rank = 0;

  template <class V>
  void fields(V& v) {
    v("userId", userId);
    v("username", username);
    v("land", land);
    v("rank", rank);
  }
};

// The description of a warehouse item.
struct DetailWareHouseModel {
  std::string itemCode;
  std::string itemName;
  int status = 0;
  int type = 0;
  int isPlant = 0;
  std::string photo;
  // The optional rates and base values keep "not given" apart from 0. For example, an empty baseHp
  // and a baseHp of 0 compare as unequal.
  std::optional<float> summonRateZk;
  std::optional<float> summonRate;
  // An int here but a float in ItemInventoryModel; assigning 2.5 from there would leave 2.
  int purchaseMoney = 0;
  std::string description;
  std::optional<float> baseHp;
  std::optional<float> baseAttack;
  std::optional<float> baseDefend;
  std::optional<float> baseSpeed;

  template <class V>
  void fields(V& v) {
    v("itemCode", itemCode);
    v("itemName", itemName);
    v("status", status);
    v("type", type);
    v("isPlant", isPlant);
    v("photo", photo);
    v("summonRateZk", summonRateZk);
    v("summonRate", summonRate);
    v("purchaseMoney", purchaseMoney);
    v("description", description);
    v("baseHp", baseHp);
    v("baseAttack", baseAttack);
    v("baseDefend", baseDefend);
    v("baseSpeed", baseSpeed);
  }
  bool operator==(const DetailWareHouseModel&) const = default;
};

// The warrior that hatches from a generation-2 egg.
struct OpenEggGen2Model {
  int heroId = 0;
  std::string heroName;
  std::string heroType;
  int foodDay = 0;
  int userId = 0;
  int attack = 0;
  int speed = 0;
  int defend = 0;
  int hp = 0;
  std::string type;
  int lifeTime = 0;
  int status = 0;
  // Optional, unlike tokenId in UserlandInRankModel, so a warrior without a token is not confused
  // with token 0.
  std::optional<int> tokenId;
  int energy = 0;
  int usedEnergy = 0;
  DateTime createdAt;
  std::string uniqueNumber;
  DateTime updatedAt;
  // Separate from heroId at the top of the record; both are ints, so the compiler will not notice
  // if they are swapped.
  int id = 0;
  int level = 0;
  int expPoint = 0;
  int keyPoint = 0;
  int isDefault = 0;

  template <class V>
  void fields(V& v) {
    v("heroId", heroId);
    v("heroName", heroName);
    v("heroType", heroType);
    v("foodDay", foodDay);
    v("userId", userId);
    v("attack", attack);
    v("speed", speed);
    v("defend", defend);
    v("hp", hp);
    v("type", type);
    v("lifeTime", lifeTime);
    v("status", status);
    v("tokenId", tokenId);
    v("energy", energy);
    v("usedEnergy", usedEnergy);
    v("createdAt", createdAt);
    v("uniqueNumber", uniqueNumber);
    v("updatedAt", updatedAt);
    v("id", id);
    v("level", level);
    v("expPoint", expPoint);
    v("keyPoint", keyPoint);
    v("isDefault", isDefault);
  }
  bool operator==(const OpenEggGen2Model&) const = default;
};

// The player's stock of generation-1 egg parts (the game's name starts with a lower-case letter).
struct storageCraftEgg {
  int id = 0;
  int userId = 0;
  int itemId = 0;
  int quantity = 0;
  // Prices are float in this record and in CraftEgg1Model, but int in PlantModel, where a fraction
  // would be cut off.
  float purchase = 0;
  float sell = 0;
  int harvest = 0;
  DateTime createdAt;
  DateTime updatedAt;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("userId", userId);
    v("itemId", itemId);
    v("quantity", quantity);
    v("purchase", purchase);
    v("sell", sell);
    v("harvest", harvest);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
  }
  bool operator==(const storageCraftEgg&) const = default;
};

// What crafting a generation-1 egg costs and what the player holds.
struct CraftEgg1FeeModel {
  float feeCrafting = 0;
  // Null when no stock record is present, so check it before comparing the stock with what
  // crafting needs.
  Ref<storageCraftEgg> storage;

  template <class V>
  void fields(V& v) {
    v("feeCrafting", feeCrafting);
    v("storage", storage);
  }
};

// The storage entry that results from crafting.
struct CraftEgg1Model {
  int id = 0;
  int userId = 0;
  int quantity = 0;
  float purchase = 0;
  float sell = 0;
  // "havest" is the key as well as the member name, and it is a float, while storageCraftEgg has
  // an int called "harvest". Matching ignores letter case but not a missing letter, so neither
  // record's key fills the other's member.
  float havest = 0;
  DateTime createdAt;
  DateTime updatedAt;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("userId", userId);
    v("quantity", quantity);
    v("purchase", purchase);
    v("sell", sell);
    v("havest", havest);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
  }
  bool operator==(const CraftEgg1Model&) const = default;
};

// One kind of reward chest.
struct ChestModel {
  int id = 0;
  std::string title;
  int keyNumber = 0;
  std::string photo;
  std::string info;
  int type = 0;
  int status = 0;
  int maxOpenDay = 0;
  // The keys are "createAt" and "updateAt", without the "d" that the other records have. Adding it
  // would stop the match and leave both dates at their defaults.
  DateTime createAt;
  DateTime updateAt;
  int openDay = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("title", title);
    v("keyNumber", keyNumber);
    v("photo", photo);
    v("info", info);
    v("type", type);
    v("status", status);
    v("maxOpenDay", maxOpenDay);
    v("createAt", createAt);
    v("updateAt", updateAt);
    v("openDay", openDay);
  }
  bool operator==(const ChestModel&) const = default;
};

// The two reward chests of the player.
struct RewardListChestModel {
  Ref<ChestModel> ruby;
  Ref<ChestModel> amethyst;
  // A third reference beside the two chests. The three are independent, so one may be null while
  // the others are set.
  Ref<WarriorModel> character;

  template <class V>
  void fields(V& v) {
    v("ruby", ruby);
    v("amethyst", amethyst);
    v("character", character);
  }
};

// One reward that came out of a chest.
struct OpenChestModel {
  int itemId = 0;
  std::string itemName;
  std::string itemCode;
  // Starts at 0, so a reward whose quantity was missing counts as nothing when summed.
  int quantity = 0;

  template <class V>
  void fields(V& v) {
    v("itemId", itemId);
    v("itemName", itemName);
    v("itemCode", itemCode);
    v("quantity", quantity);
  }
  bool operator==(const OpenChestModel&) const = default;
};

}  // namespace ff
