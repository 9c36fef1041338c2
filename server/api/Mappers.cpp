/*
 * Copies database rows field by field into newly allocated wire records, working out on the way
 * what the rows do not store. Times pass through one helper, money is turned from cents into
 * floats, and progress figures come from the level table. Nothing is kept between calls, so a
 * result depends only on the arguments and the rule tables.
 */
#include "api/Mappers.hpp"

#include "rules/EconomyRules.hpp"
#include "rules/LevelTable.hpp"

#include <chrono>

namespace ff::server {

// The value must be in whole seconds, since the chrono type fixes the unit here.
DateTime Mappers::time(std::int64_t unixSeconds) {
  return DateTime::fromTime(DateTime::Time(std::chrono::seconds(unixSeconds)));
}

std::string Mappers::timeText(std::int64_t unixSeconds) { return time(unixSeconds).text(); }

Ref<WarriorModel> Mappers::warrior(const WarriorRow& row) {
  auto w = std::make_shared<WarriorModel>();
  // Wire ids are plain ints, so row ids must stay within INT32_MAX, the same upper limit the
  // handlers set for ids in requests.
  w->id = static_cast<int>(row.id);
  w->heroId = row.heroId;
  w->uniqueNumber = row.uniqueNumber;
  w->level = row.level;
  w->expPoint = row.expPoint;
  w->status = 1;
  w->type = "PVE";
  w->hp = row.hp;
  w->attack = row.attack;
  w->defend = row.defend;
  w->speed = row.speed;
  w->energy = row.energy;
  w->usedEnergy = row.usedEnergy;
  w->lifeTime = row.lifeTime;
  w->foodDay = row.foodDay;
  w->createdAt = time(row.createdAt);
  w->updatedAt = time(row.updatedAt);
  w->photo = row.photo;
  w->heroName = row.heroName;
  w->heroType = row.heroType;
  w->keyPoint = row.keyPoint;
  w->isDefault = row.isDefault;
  // Worked out from the level on each call, so it follows a level-up without being stored in the
  // row.
  w->levelUpEpx = LevelTable::levelUpExp(row.level);
  return w;
}

// The time is an argument, so a caller can judge all plots of a reply at the same moment.
Ref<LandModel> Mappers::plot(const PlotRow& plot, const LandRow& land, std::int64_t now) {
  auto m = std::make_shared<LandModel>();
  m->id = static_cast<int>(plot.id);
  m->userId = static_cast<int>(plot.userId);
  m->plotIndex = plot.plotIndex;
  m->season = land.season;
  m->userLandId = static_cast<int>(land.id);
  m->isWatered = plot.watered ? 1 : 0;
  m->isFertilized = plot.fertilized ? 1 : 0;
  // An empty plot has no planting to derive anything from. It returns here with its id, season and
  // care flags, and the plant, date and weather fields keep the values a new LandModel starts
  // with.
  if (!plot.plant) {
    m->status = static_cast<int>(PlotStatus::Empty);
    m->isHarvest = 0;
    return m;
  }
  const PlantRow& plant = *plot.plant;
  // One state feeds both the status and the care check, so the two answers agree about the same
  // planting and the same now.
  const PlotState state = plot.state();
  const PlotStatus status = FarmRules::status(state, plant.spec(), now);
  m->status = static_cast<int>(status);
  m->plantedAt = time(state.plantedAt);
  m->isHarvest = status == PlotStatus::Ripe ? 1 : 0;
  m->isLock = FarmRules::careOpen(state, plant.spec(), now) ? 1 : 0;
  m->harvestTime = plant.timeMaturity;
  // timeMaturity counts seconds from planting: planted at 1000 with a maturity of 600, the plot
  // gets the harvest date of second 1600.
  m->harvestDate = time(state.plantedAt + plant.timeMaturity);
  m->weatherId = plot.weatherId;
  m->plantId = static_cast<int>(plant.id);
  m->plantName = plant.plantName;
  m->plantCode = plant.plantCode;
  m->plantDescription = plant.description;
  m->plantHarvestQuantity = std::to_string(plant.harvestQuantity);
  m->plantPurchase = std::to_string(plant.purchase);
  m->plantSell = std::to_string(plant.sell);
  return m;
}

Ref<ItemInventoryModel> Mappers::inventoryItem(const ItemRow& item) {
  auto m = std::make_shared<ItemInventoryModel>();
  // Keeps "not set" apart from zero: an empty optional stays empty on the wire. The auto parameter
  // lets one lambda serve optionals of different number types.
  const auto asFloat = [](auto value) -> std::optional<float> {
    if (!value) return std::nullopt;
    return static_cast<float>(*value);
  };
  m->itemCode = item.itemCode;
  m->itemName = item.itemName;
  m->status = item.status;
  m->type = item.type;
  m->isPlant = item.isPlant;
  m->photo = item.photo;
  m->summonRateZk = asFloat(item.summonRateZk);
  m->summonRate = asFloat(item.summonRate);
  // The float is for the wire only, as it holds about seven significant digits. Prices and
  // balances are reckoned in whole cents, so never calculate from this value.
  m->purchaseMoney = static_cast<float>(EconomyRules::toMoney(item.purchaseCents));
  m->description = item.description;
  m->baseHp = asFloat(item.baseHp);
  m->baseAttack = asFloat(item.baseAttack);
  m->baseDefend = asFloat(item.baseDefend);
  m->baseSpeed = asFloat(item.baseSpeed);
  m->saleMoney = static_cast<float>(EconomyRules::toMoney(item.saleCents));
  return m;
}

Ref<InventoryModel> Mappers::stack(const StackRow& row) {
  auto m = std::make_shared<InventoryModel>();
  m->id = static_cast<int>(row.id);
  m->userId = static_cast<int>(row.userId);
  m->itemId = static_cast<int>(row.item.id);
  m->purchase = row.purchase;
  m->sell = row.sell;
  m->harvest = row.harvest;
  m->quantity = row.quantity;
  m->item = inventoryItem(row.item);
  return m;
}

Ref<ProductModel> Mappers::product(const ProductRow& row) {
  auto m = std::make_shared<ProductModel>();
  // The record carries two ids: this one belongs to the shop entry, while itemId is what buying,
  // selling and marking favourites expect.
  m->id = static_cast<int>(row.shopId);
  m->itemId = static_cast<int>(row.item.id);
  m->itemCode = row.item.itemCode;
  m->itemName = row.item.itemName;
  m->shopGroup = row.item.shopGroup;
  m->description = row.item.description;
  m->purchaseMoney = static_cast<float>(EconomyRules::toMoney(row.item.purchaseCents));
  m->saleMoney = static_cast<float>(EconomyRules::toMoney(row.item.saleCents));
  m->createdAt = time(row.item.createdAt);
  m->updatedAt = time(row.item.updatedAt);
  m->isFavorite = row.favorite ? 1 : 0;
  m->itemNew = row.item.itemNew;
  return m;
}

Ref<Friend> Mappers::friendship(const FriendRow& row, bool online) {
  auto m = std::make_shared<Friend>();
  m->id = static_cast<int>(row.id);
  m->userId = static_cast<int>(row.userId);
  m->username = row.username;
  m->friendId = static_cast<int>(row.friendId);
  m->friendName = row.friendName;
  // A request that has not been accepted has no date and is sent with an empty text.
  m->acceptDate = row.acceptDate ? timeText(*row.acceptDate) : "";
  m->status = row.status;
  m->isOnline = online ? 1 : 0;
  return m;
}

Ref<WalletModel> Mappers::wallet(const UserRow& user, const WalletRow& wallet) {
  auto m = std::make_shared<WalletModel>();
  // The wallet goes by its owner's id, which also makes the code: user 42 gets "FF-42".
  m->id = static_cast<int>(user.id);
  m->userId = static_cast<int>(user.id);
  m->walletName = "Farmfight Wallet";
  m->walletCode = "FF-" + std::to_string(user.id);
  m->providerCode = "FARMFIGHT";
  m->providerName = "Farmfight";
  m->balance = static_cast<float>(EconomyRules::toMoney(wallet.balanceCents));
  m->createdAt = time(wallet.createdAt);
  m->updatedAt = time(wallet.updatedAt);
  m->totalVexo = wallet.totalVexo;
  m->totalDuska = wallet.totalDuska;
  m->keyPoint = static_cast<int>(wallet.keyPoint);
  return m;
}

// The warrior count and the online state are not in the user row, so the caller has to supply
// them.
Ref<ProfileModel> Mappers::profile(const UserRow& user, int warriorCount, bool online) {
  auto m = std::make_shared<ProfileModel>();
  m->id = static_cast<int>(user.id);
  m->refCode = user.refCode;
  m->email = user.email;
  m->role = user.role;
  m->gem = "0";
  m->lastLogin = user.lastLogin ? timeText(*user.lastLogin) : "";
  m->name = user.displayName;
  m->username = user.username;
  m->active = 1;
  m->verified = "true";
  m->language = "en";
  // Copies the text set above, so lastLogin must be filled first; both are empty for a player
  // without a recorded login.
  m->lastLoginDate = m->lastLogin;
  m->countLoginTimes = user.countLogin;
  m->createdAt = timeText(user.createdAt);
  m->updatedAt = timeText(user.updatedAt);
  m->characterNumber = warriorCount;
  m->level = user.level;
  m->expPoint = user.expPoint;
  m->levelUpEpx = LevelTable::levelUpExp(user.level);
  m->isOnline = online ? 1 : 0;
  return m;
}

}  // namespace ff::server
