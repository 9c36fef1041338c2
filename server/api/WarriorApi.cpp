/*
 * Handles the player's warriors: listing, ranking, choosing a default, recharging, equipping,
 * creating, renaming and levelling up. Most handlers find the warrior through requireWarrior,
 * which ties the lookup to the caller and turns a missing one into an error. Changes follow one
 * pattern: load the row in a write, check the rules, alter the copy and save it. After the write
 * the client is told to reload its warriors, plus its wallet or inventory where those paid for the
 * change.
 */
#include "api/WarriorApi.hpp"

#include "api/Mappers.hpp"
#include "rules/BattleRules.hpp"
#include "rules/Catalog.hpp"
#include "rules/LevelTable.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {

// Limits the unique number in the path and in text parameters alike, so an overlong one is refused
// before a database lookup.
constexpr std::size_t kUniqueNumberBytes = 32;

// Returns a copy, so callers may change it freely, but nothing is stored until they save it. It
// throws instead of returning nothing, which spares them a check.
WarriorRow requireWarrior(Connection& c, std::int64_t userId, std::string_view uniqueNumber) {
  auto warrior = Warriors::byUnique(c, userId, uniqueNumber);
  if (!warrior) throw ApiError(code::kNotFound, fmt::format("You have no warrior {}", uniqueNumber));
  return *warrior;
}

}  // namespace

void WarriorApi::bind(ApiRouter& router) {
  router.get("character/user", [this](RequestContext& r) { return list(r); });
  // The pattern also matches an empty last part, which the handler answers with its own
  // explanation.
  router.get(R"(character/detail/(.*))", [this](RequestContext& r) { return detail(r); });
  router.get("character/get-default", [this](RequestContext& r) { return defaultWarrior(r); });
  router.get("character/rank/detail", [this](RequestContext& r) { return rank(r); });
  router.post("character/selected-default", [this](RequestContext& r) { return selectDefault(r); });
  router.post("character/recharge", [this](RequestContext& r) { return recharge(r); });
  router.post("character-item/equip-item", [this](RequestContext& r) { return equip(r); });
  router.get("character-item/all-item", [this](RequestContext& r) { return equipment(r); });
  router.post("character/create", [this](RequestContext& r) { return create(r); });
  router.post("character/name-update", [this](RequestContext& r) { return rename(r); });
  router.post("character/level/upgrade", [this](RequestContext& r) { return levelUp(r); });
}

Reply WarriorApi::list(RequestContext& request) {
  const Caller& caller = request.caller();
  return s_.db.read([&](Connection& c) {
    std::vector<Ref<WarriorModel>> warriors;
    for (const auto& row : Warriors::list(c, caller.userId)) warriors.push_back(Mappers::warrior(row));
    return Reply::of(warriors);
  });
}

Reply WarriorApi::detail(RequestContext& request) {
  const Caller& caller = request.caller();
  // The first captured path part is the unique number; having no captures is treated like an empty
  // one.
  const std::string unique = request.pathArgs().empty() ? "" : request.pathArgs()[0];
  if (unique.empty() || unique.size() > kUniqueNumberBytes) {
    throw ApiError(code::kBadRequest, "Say which warrior: character/detail/<uniqueNumber>");
  }
  return s_.db.read([&](Connection& c) { return Reply::of(*Mappers::warrior(requireWarrior(c, caller.userId, unique))); });
}

Reply WarriorApi::defaultWarrior(RequestContext& request) {
  const Caller& caller = request.caller();
  return s_.db.read([&](Connection& c) {
    auto warrior = Warriors::defaultOf(c, caller.userId);
    // Having no default is an ordinary case, for example for a player without warriors, and is
    // reported as not found.
    if (!warrior) throw ApiError(code::kNotFound, "You have no default warrior");
    return Reply::of(*Mappers::warrior(*warrior));
  });
}

Reply WarriorApi::rank(RequestContext& request) {
  const Caller& caller = request.caller();
  // The whole int range is accepted, so zero or a negative id is answered by the lookup and not by
  // the parameter check.
  const std::int64_t id = request.params().requireInt("characterId", INT32_MIN, INT32_MAX);
  return s_.db.read([&](Connection& c) {
    auto warrior = Warriors::byId(c, caller.userId, id);
    if (!warrior) throw ApiError(code::kNotFound, fmt::format("You have no warrior with id {}", id));
    RankWarriorModel model;
    model.userId = static_cast<int>(caller.userId);
    model.username = caller.username;
    model.character = Mappers::warrior(*warrior);
    // Taken in the same read as the warrior, and only after the lookup has shown that it belongs
    // to the caller.
    model.rank = Warriors::rank(c, warrior->id);
    return Reply::of(model);
  });
}

Reply WarriorApi::selectDefault(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::string unique = request.params().requireText("uniqueNumber", kUniqueNumberBytes);
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    const WarriorRow warrior = requireWarrior(c, caller.userId, unique);
    Warriors::makeDefault(c, caller.userId, warrior.id, now);
    // makeDefault works by id and leaves the row loaded above as it was, so the warrior is loaded
    // again to show its new default flag.
    return Reply::of(*Mappers::warrior(requireWarrior(c, caller.userId, unique)));
  });
  request.push("reloadWarriors");
  return reply;
}

Reply WarriorApi::recharge(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::string unique = request.params().requireText("uniqueNumber", kUniqueNumberBytes);
  const std::int64_t now = s_.clock.now();
  // Remembers across the write how the recharge was paid, because that decides which view is out
  // of date.
  bool paidWithMoney = false;
  Reply reply = s_.db.write([&](Connection& c) {
    WarriorRow warrior = requireWarrior(c, caller.userId, unique);
    const int left = BattleRules::battlesLeft(warrior.energy, warrior.usedEnergy);
    // Recharging is open only to a warrior with no battles left, so unused energy is never paid
    // for twice.
    if (left > 0) {
      throw ApiError(code::kNotAllowed, fmt::format("{} still has energy for {} battles", warrior.heroName, left));
    }
    // An energy item from the inventory pays for the recharge; without one it costs coins.
    auto energyItem = Items::firstOfGroup(c, caller.userId, Catalog::kEnergyGroup);
    // The order matters: an energy item is used first, and coins are charged only if there is none
    // or it cannot be taken. If the coins fall short as well, the throw ends the request before
    // the warrior is altered.
    if (!energyItem || !Items::take(c, caller.userId, energyItem->id, 1, now, "recharge")) {
      if (!Users::changeBalance(c, caller.userId, -WarriorRules::kRechargeFeeCents, now)) {
        throw ApiError(code::kNotEnoughMoney,
                       fmt::format("Not enough money to recharge: it costs {} coins, or one energy item",
                                   EconomyRules::toMoney(WarriorRules::kRechargeFeeCents)));
      }
      paidWithMoney = true;
    }
    const HeroSpec* hero = WarriorRules::hero(warrior.heroType);
    // Energy is a running total set against usedEnergy, which is not reset. With 10 used and a
    // hero worth 5, the new total is 15, leaving 5 to spend. A hero type missing from the rules
    // gets 5.
    warrior.energy = warrior.usedEnergy + (hero != nullptr ? hero->energy : 5);
    Warriors::save(c, warrior, now);
    return Reply::of(*Mappers::warrior(warrior));
  });
  request.push("reloadWarriors");
  // Exactly one of the two paid, so only that view is reloaded.
  request.push(paidWithMoney ? "reloadWallet" : "reloadInventory");
  return reply;
}

Reply WarriorApi::equip(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::string unique = request.params().requireText("uniqueNumber", kUniqueNumberBytes);
  const std::int64_t storageId = request.params().requireInt("storageId", 1, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    WarriorRow warrior = requireWarrior(c, caller.userId, unique);
    auto stack = Items::stack(c, caller.userId, storageId);
    if (!stack) throw ApiError(code::kNotFound, fmt::format("You have no storage entry {}", storageId));
    // Refers into the stack loaded above, so it stays valid until the lambda ends, even after a
    // piece is taken.
    const ItemRow& item = stack->item;
    // Items without suitable base stats are refused here, before the count of worn items and the
    // stock come into play.
    if (!EconomyRules::equippable(item.baseHp, item.baseAttack, item.baseDefend, item.baseSpeed)) {
      throw ApiError(code::kNotAllowed, fmt::format("{} cannot be worn by a warrior", item.itemName));
    }
    // Counted before the new item is added, hence the >=: with a limit of 4, a warrior wearing 3
    // may take one more and a warrior wearing 4 may not.
    if (Warriors::equipment(c, warrior.id).size() >= static_cast<std::size_t>(WarriorRules::kMaxEquippedItems)) {
      throw ApiError(code::kNotAllowed, fmt::format("{} wears {} items already, the most a warrior can", warrior.heroName,
                                                    WarriorRules::kMaxEquippedItems));
    }
    // One piece leaves the stack for good reason: it is now worn. A stack that is already used up
    // fails here, before the stats change.
    if (!Items::take(c, caller.userId, stack->id, 1, now, "equip")) {
      throw ApiError(code::kNotEnoughStock, fmt::format("You have no {} left", item.itemName));
    }
    // A stat the item does not have adds nothing.
    const WarriorStats bonus{item.baseHp.value_or(0), item.baseAttack.value_or(0), item.baseDefend.value_or(0),
                             item.baseSpeed.value_or(0)};
    // The bonus is added to the warrior's own stats and also recorded with the worn item. Saved
    // stats therefore already include equipment: 100 hp with a bonus of 15 is stored as 115, and
    // adding the worn items on top would count them twice.
    warrior.hp += bonus.hp;
    warrior.attack += bonus.attack;
    warrior.defend += bonus.defend;
    warrior.speed += bonus.speed;
    Warriors::save(c, warrior, now);
    // The row that comes back supplies the ids and times for the reply, so it has to be created
    // before the model is filled.
    const EquipRow row = Warriors::equip(c, warrior, item.id, stack->id, bonus, now);
    EquipItemModel model;
    model.id = static_cast<int>(row.id);
    model.userId = static_cast<int>(row.userId);
    model.characterId = static_cast<int>(row.characterId);
    model.itemId = static_cast<int>(row.itemId);
    model.storageId = static_cast<int>(row.storageId);
    model.attack = row.attack;
    model.defend = row.defend;
    model.speed = row.speed;
    model.hp = row.hp;
    model.quantity = row.quantity;
    model.createdAt = Mappers::time(row.createdAt);
    model.updatedAt = Mappers::time(row.updatedAt);
    return Reply::of(model);
  });
  request.push("reloadWarriors");
  request.push("reloadInventory");
  return reply;
}

Reply WarriorApi::equipment(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t unique = request.params().requireInt("uniqueNumber", 0, INT32_MAX);
  return s_.db.read([&](Connection& c) {
    // The lookup comes first, so another player's warrior gives an error, while an own warrior
    // wearing nothing gives an empty list.
    const WarriorRow warrior = requireWarrior(c, caller.userId, std::to_string(unique));
    std::vector<Ref<ItemCharacterModel>> items;
    for (const auto& row : Warriors::equipment(c, warrior.id)) {
      auto m = std::make_shared<ItemCharacterModel>();
      m->characterItem_id = static_cast<int>(row.id);
      m->characterItem_user_id = static_cast<int>(row.userId);
      m->characterItem_character_id = static_cast<int>(row.characterId);
      m->characterItem_item_id = static_cast<int>(row.itemId);
      m->characterItem_storage_id = static_cast<int>(row.storageId);
      m->characterItem_quantity = row.quantity;
      m->characterItem_attack = row.attack;
      m->characterItem_defend = row.defend;
      m->characterItem_speed = row.speed;
      m->characterItem_hp = row.hp;
      m->item_item_code = row.itemCode;
      m->item_photo = row.itemPhoto;
      items.push_back(m);
    }
    return Reply::of(items);
  });
}

Reply WarriorApi::create(RequestContext& request) {
  const Caller& caller = request.caller();
  // Kept as text from request to storage, because a number this long does not fit a 64-bit
  // integer.
  const std::string tokenId = request.params().requireBigInteger("tokenId", 78);
  const std::string uri = request.params().optionalText("uri", 512).value_or("");
  // The sign and zero are judged on the text itself, as there is no numeric value to compare.
  if (tokenId[0] == '-' || tokenId == "0") throw ApiError(code::kBadRequest, "The parameter \"tokenId\" must be positive");
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    // A token brings one warrior only. The check sits in the same write as the creation, so both
    // work on the same connection and a used token stops the request before a hero is rolled.
    if (Warriors::tokenUsed(c, tokenId)) {
      throw ApiError(code::kConflict, fmt::format("The token {} has already brought a warrior", tokenId));
    }
    const HeroSpec& hero = WarriorRules::rollHero(s_.random);
    // The name ends with the last four digits of the token: 123456 gives "#3456", while 42 is used
    // whole. The length test keeps the unsigned subtraction from wrapping around on short tokens.
    const std::string name = fmt::format("{} #{}", hero.heroType, tokenId.substr(tokenId.size() > 4 ? tokenId.size() - 4 : 0));
    // The random source is used twice, once for the hero above and again while the warrior is
    // created, so the order of these calls affects the outcome.
    return Reply::of(*Mappers::warrior(Warriors::create(c, caller.userId, hero, name, tokenId, uri, s_.random, now)));
  });
  request.push("reloadWarriors");
  return reply;
}

Reply WarriorApi::rename(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::string unique = request.params().requireText("uniqueNumber", kUniqueNumberBytes);
  // Cleaned and checked before the write begins. The 256 limits the raw text, while the rule for
  // the finished name counts code points, so a name can pass the first limit and still fail the
  // second.
  const auto name = WarriorRules::cleanName(request.params().requireText("characterName", 256));
  if (!name) {
    throw ApiError(code::kBadRequest, fmt::format("A warrior's name has 1 to {} characters, without control characters",
                                                  WarriorRules::kNameMaxCodePoints));
  }
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    WarriorRow warrior = requireWarrior(c, caller.userId, unique);
    // Only the display name changes; the unique number stays the key by which clients find the
    // warrior.
    warrior.heroName = *name;
    Warriors::save(c, warrior, now);
    return Reply::of(*Mappers::warrior(warrior));
  });
  request.push("reloadWarriors");
  return reply;
}

Reply WarriorApi::levelUp(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::string unique = request.params().requireText("uniqueNumber", kUniqueNumberBytes);
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    WarriorRow warrior = requireWarrior(c, caller.userId, unique);
    // A snapshot of level and experience that the checks, the message and the upgrade all share
    // while the row is still unchanged.
    const LevelTable::Progress at{warrior.level, warrior.expPoint};
    // Tested before the experience, so a warrior at the top is told that it has reached the limit
    // instead of how much experience it lacks.
    if (at.level >= LevelTable::maxLevel()) {
      throw ApiError(code::kNotAllowed, fmt::format("{} is at the highest level already", warrior.heroName));
    }
    if (!LevelTable::canUpgrade(at)) {
      throw ApiError(code::kNotReady, fmt::format("{} needs {} experience for the next level and has {}",
                                                  warrior.heroName, LevelTable::levelUpExp(at.level), at.exp));
    }
    // Level and experience come from one result and must be stored together, or the warrior would
    // keep experience that does not fit its level.
    const auto next = LevelTable::upgrade(at);
    // Growth starts from the stored stats, which include the bonuses of worn items, so equipping
    // before or after a level-up can matter. One request makes one upgrade, and further levels
    // need further requests.
    const WarriorStats stats = WarriorRules::levelUp({warrior.hp, warrior.attack, warrior.defend, warrior.speed});
    warrior.level = next.level;
    warrior.expPoint = next.exp;
    warrior.hp = stats.hp;
    warrior.attack = stats.attack;
    warrior.defend = stats.defend;
    warrior.speed = stats.speed;
    Warriors::save(c, warrior, now);
    return Reply::of(*Mappers::warrior(warrior));
  });
  request.push("reloadWarriors");
  return reply;
}

}  // namespace ff::server
