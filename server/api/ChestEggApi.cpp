/*
 * Opens reward chests for keys, crafts first-generation eggs from fragments, hatches
 * second-generation eggs and sends first-generation eggs off as transfers. Each changing route
 * does its checks, payment and reward inside one database write and reports a failed step by
 * throwing, so the reload messages after the write are not reached. Stock moves through
 * Items::take and Items::add, which are given a reason word such as "craft" or "hatch". The chest
 * list and the crafting fee are plain reads that show what the matching changing routes will work
 * with.
 */
#include "api/ChestEggApi.hpp"

#include "api/Mappers.hpp"
#include "rules/Catalog.hpp"
#include "rules/ChestRules.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {

// The chest's id fills both id and type. openDay holds the openings still left today, while
// maxOpenDay holds the daily limit, so the two must not be swapped.
Ref<ChestModel> chestModel(const ChestSpec& chest, int openedToday) {
  auto m = std::make_shared<ChestModel>();
  m->id = chest.id;
  m->title = std::string(chest.title);
  m->keyNumber = chest.keyNumber;
  m->photo = fmt::format("Sprites/Chest_{}", chest.kind);
  m->info = std::string(chest.info);
  m->type = chest.id;
  m->status = 1;
  m->maxOpenDay = chest.maxOpenDay;
  m->createAt = Mappers::time(0);
  m->updateAt = Mappers::time(0);
  m->openDay = ChestRules::leftToday(chest, openedToday);
  return m;
}

// Finds the player's storage entry and insists on the item the route is meant for, so that an
// entry of one egg generation cannot be used up by the route of the other. The quantity is not
// examined: callers learn from Items::take whether there is enough. The second item lookup runs
// just to name the expected item in the error.
StackRow requireStack(Connection& c, std::int64_t userId, std::int64_t storageId, std::string_view code) {
  auto stack = Items::stack(c, userId, storageId);
  if (!stack) throw ApiError(code::kNotFound, fmt::format("You have no storage entry {}", storageId));
  if (stack->item.itemCode != code) {
    throw ApiError(code::kNotAllowed, fmt::format("{} is not a {}", stack->item.itemName, Items::byCode(c, code).itemName));
  }
  return *stack;
}

}  // namespace

void ChestEggApi::bind(ApiRouter& router) {
  router.get("storage/reward-chests", [this](RequestContext& r) { return chests(r); });
  router.post("storage/reward-chests/open", [this](RequestContext& r) { return openChests(r, false); });
  router.post("storage/reward-chests/open-all", [this](RequestContext& r) { return openChests(r, true); });
  router.get("storage/crafting-egg-open-fee", [this](RequestContext& r) { return craftFee(r); });
  router.post("storage/crafting-egg", [this](RequestContext& r) { return craft(r); });
  router.post("storage/open-egg-gen-2", [this](RequestContext& r) { return openGen2(r); });
  router.put("storage/transfer-gen1", [this](RequestContext& r) { return transferGen1(r); });
}

Reply ChestEggApi::chests(RequestContext& request) {
  const Caller& caller = request.caller();
  // The day comes from the server clock through the same dayOf as in openChests, so the list and
  // the opening count against the same daily counter.
  const std::int64_t day = ChestRules::dayOf(s_.clock.now());
  return s_.db.read([&](Connection& c) {
    RewardListChestModel model;
    model.ruby = chestModel(ChestRules::ruby(), Social::chestsOpened(c, caller.userId, ChestRules::ruby().id, day));
    model.amethyst =
        chestModel(ChestRules::amethyst(), Social::chestsOpened(c, caller.userId, ChestRules::amethyst().id, day));
    // Without a default warrior the character field is left as it was constructed, and the chests
    // are still returned.
    if (auto warrior = Warriors::defaultOf(c, caller.userId)) model.character = Mappers::warrior(*warrior);
    return Reply::of(model);
  });
}

Reply ChestEggApi::openChests(RequestContext& request, bool all) {
  const Caller& caller = request.caller();
  const std::int64_t chestId = request.params().requireInt("chestItemId", INT32_MIN, INT32_MAX);
  const ChestSpec* chest = ChestRules::byId(static_cast<int>(chestId));
  if (chest == nullptr) throw ApiError(code::kNotFound, fmt::format("There is no chest {}", chestId));
  const std::int64_t now = s_.clock.now();
  const std::int64_t day = ChestRules::dayOf(now);
  Reply reply = s_.db.write([&](Connection& c) {
    // The counter is read inside the write that later raises it, so the limit is tested against
    // the count this same call adds to.
    const int opened = Social::chestsOpened(c, caller.userId, chest->id, day);
    // The daily limit is tested before the keys, so a player short of both is told about the
    // limit.
    if (ChestRules::leftToday(*chest, opened) == 0) {
      throw ApiError(code::kChestLimit, fmt::format("No {} is left to open today: come back tomorrow", chest->title));
    }
    const std::int64_t keys = Users::wallet(c, caller.userId).keyPoint;
    // A single opening gives 1 or 0: with a chest that takes 5 keys, 7 keys give 1 and 4 keys give
    // 0. For open-all, the rules work out the count from the keys and today's openings together.
    const int count = all ? ChestRules::openable(*chest, keys, opened) : (keys >= chest->keyNumber ? 1 : 0);
    if (count == 0) {
      throw ApiError(code::kNotEnoughKeys,
                     fmt::format("Not enough keys: a {} takes {}, you have {}", chest->title, chest->keyNumber, keys));
    }
    // The count is widened to 64 bits before it is multiplied, so the product is not computed in
    // int. Three chests at 5 keys each change the wallet by -15. All chests are paid for in one
    // step before the first draw.
    if (!Users::changeKeys(c, caller.userId, -static_cast<std::int64_t>(count) * chest->keyNumber, now)) {
      throw ApiError(code::kNotEnoughKeys, "Not enough keys");
    }
    Social::addChestsOpened(c, caller.userId, chest->id, day, count);
    std::vector<Ref<OpenChestModel>> rewards;
    for (int i = 0; i < count; ++i) {
      // Each chest gets its own draw and its own entry in the answer, so two chests that yield the
      // same item appear as two entries rather than one sum.
      const ChestDraw draw = ChestRules::draw(*chest, s_.random);
      const ItemRow item = Items::byCode(c, draw.itemCode);
      Items::add(c, caller.userId, item.id, draw.quantity, now, "chest");
      auto m = std::make_shared<OpenChestModel>();
      m->itemId = static_cast<int>(item.id);
      m->itemName = item.itemName;
      m->itemCode = item.itemCode;
      m->quantity = draw.quantity;
      rewards.push_back(m);
    }
    // The shape depends on the route and not on the count: open-all returns a list even for one
    // chest, a single opening returns the bare object. front() exists because a count of 0 has
    // already thrown.
    return all ? Reply::of(rewards) : Reply::of(*rewards.front());
  });
  request.push("reloadWallet");
  request.push("reloadWalletStorage");
  request.push("reloadInventory");
  request.push("reloadWarehouse");
  return reply;
}

Reply ChestEggApi::craftFee(RequestContext& request) {
  const Caller& caller = request.caller();
  return s_.db.read([&](Connection& c) {
    const ItemRow part = Items::byCode(c, Catalog::kEggPartCode);
    auto stack = Items::stackOfItem(c, caller.userId, part.id);
    auto storage = std::make_shared<storageCraftEgg>();
    storage->userId = static_cast<int>(caller.userId);
    storage->itemId = static_cast<int>(part.id);
    storage->purchase = static_cast<float>(EconomyRules::toMoney(part.purchaseCents));
    storage->sell = static_cast<float>(EconomyRules::toMoney(part.saleCents));
    // A player who has no fragments still gets the item id and prices; the entry's id, quantity
    // and times then keep their constructed values.
    if (stack) {
      storage->id = static_cast<int>(stack->id);
      storage->quantity = stack->quantity;
      storage->harvest = stack->harvest;
      storage->createdAt = Mappers::time(stack->createdAt);
      storage->updatedAt = Mappers::time(stack->updatedAt);
    }
    CraftEgg1FeeModel model;
    model.feeCrafting = static_cast<float>(EconomyRules::toMoney(EconomyRules::kCraftFeeCents));
    model.storage = storage;
    return Reply::of(model);
  });
}

Reply ChestEggApi::craft(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t itemId = request.params().requireInt("itemId", 1, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    const ItemRow part = Items::byCode(c, Catalog::kEggPartCode);
    // The client's item id merely confirms the request. The item to use up is looked up by its
    // code on the server, and a different id is refused before any stock is touched.
    if (itemId != part.id) throw ApiError(code::kNotAllowed, fmt::format("Item {} is not an egg fragment", itemId));
    auto stack = Items::stackOfItem(c, caller.userId, part.id);
    // The null test must come first, since take needs the id of an existing entry. A missing entry
    // and one that is too small lead to the same error, which reports 0 or the real quantity.
    if (!stack || !Items::take(c, caller.userId, stack->id, EconomyRules::kPartsPerEgg, now, "craft")) {
      throw ApiError(code::kNotEnoughStock, fmt::format("An egg takes {} fragments, you have {}",
                                                        EconomyRules::kPartsPerEgg, stack ? stack->quantity : 0));
    }
    // The fragments have been taken by now, so this throw counts on the surrounding write to undo
    // that step.
    if (!Users::changeBalance(c, caller.userId, -EconomyRules::kCraftFeeCents, now)) {
      throw ApiError(code::kNotEnoughMoney, fmt::format("Not enough money: crafting costs {}",
                                                        EconomyRules::toMoney(EconomyRules::kCraftFeeCents)));
    }
    const std::int64_t eggStack = Items::add(c, caller.userId, Items::byCode(c, Catalog::kGen1EggCode).id, 1, now, "craft");
    // Items::add returns the entry's id, and the entry is read back so that the answer shows its
    // stored quantity and times rather than just the one egg added.
    const StackRow egg = *Items::stack(c, caller.userId, eggStack);
    CraftEgg1Model model;
    model.id = static_cast<int>(egg.id);
    model.userId = static_cast<int>(egg.userId);
    model.quantity = egg.quantity;
    model.purchase = static_cast<float>(egg.purchase);
    model.sell = static_cast<float>(egg.sell);
    model.havest = static_cast<float>(egg.harvest);
    model.createdAt = Mappers::time(egg.createdAt);
    model.updatedAt = Mappers::time(egg.updatedAt);
    return Reply::of(model);
  });
  request.push("reloadInventory");
  request.push("reloadWallet");
  return reply;
}

Reply ChestEggApi::openGen2(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t storageId = request.params().requireInt("storageId", 1, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    const StackRow stack = requireStack(c, caller.userId, storageId, Catalog::kGen2EggCode);
    // The egg is used up before the hero is rolled, so a failed take draws no random numbers and
    // creates no warrior.
    if (!Items::take(c, caller.userId, stack.id, 1, now, "hatch")) {
      throw ApiError(code::kNotEnoughStock, "You have no second-generation egg left");
    }
    const HeroSpec& hero = WarriorRules::rollHero(s_.random);
    const WarriorRow w = Warriors::create(c, caller.userId, hero, std::string(hero.heroType), std::nullopt, "",
                                          s_.random, now);
    OpenEggGen2Model model;
    model.heroId = w.heroId;
    model.heroName = w.heroName;
    model.heroType = w.heroType;
    model.foodDay = w.foodDay;
    model.userId = static_cast<int>(w.userId);
    model.attack = w.attack;
    model.speed = w.speed;
    model.defend = w.defend;
    model.hp = w.hp;
    model.type = "PVE";
    // A warrior without a set lifetime is reported with 0.
    model.lifeTime = w.lifeTime.value_or(0);
    model.status = 1;
    model.energy = w.energy;
    model.usedEnergy = w.usedEnergy;
    model.createdAt = Mappers::time(w.createdAt);
    model.uniqueNumber = w.uniqueNumber;
    model.updatedAt = Mappers::time(w.updatedAt);
    model.id = static_cast<int>(w.id);
    model.level = w.level;
    model.expPoint = w.expPoint;
    model.keyPoint = w.keyPoint;
    model.isDefault = w.isDefault;
    return Reply::of(model);
  });
  request.push("reloadInventory");
  request.push("reloadWarriors");
  return reply;
}

Reply ChestEggApi::transferGen1(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t storageId = request.params().requireInt("storageId", 1, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  s_.db.write([&](Connection& c) {
    const StackRow stack = requireStack(c, caller.userId, storageId, Catalog::kGen1EggCode);
    if (!Items::take(c, caller.userId, stack.id, 1, now, "transfer")) {
      throw ApiError(code::kNotEnoughStock, "You have no first-generation egg left");
    }
    // The literal quantity 1 has to match the single egg taken above; change both together. stack
    // is a local copy read before the take, so its item id is still usable even if that was the
    // last egg.
    c.run("INSERT INTO egg_transfers (user_id, item_id, quantity, created_at) VALUES (?1, ?2, 1, ?3)", caller.userId,
          stack.item.id, now);
  });
  request.push("reloadInventory");
  return Reply();
}

}  // namespace ff::server
