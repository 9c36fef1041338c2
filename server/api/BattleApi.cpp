/*
 * Runs a warrior's battles against the default enemy and lists past matches. Both battle routes
 * work inside one database write: requireFighter loads and checks the warrior, fight applies an
 * outcome to that in-memory copy while it writes wallet keys and history straight away, and the
 * handler saves the warrior once at the end. The reload messages are pushed after the write has
 * returned, so a refused battle announces nothing. The enemy and history routes change no data.
 */
#include "api/BattleApi.hpp"

#include "api/Mappers.hpp"
#include "rules/BattleRules.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {


// Looks the warrior up together with the user id and hands back a copy for the caller to change
// and save. The energy test here means that callers can start the first battle without testing
// again.
WarriorRow requireFighter(Connection& c, std::int64_t userId, std::int64_t id) {
  auto warrior = Warriors::byId(c, userId, id);
  if (!warrior) throw ApiError(code::kNotFound, fmt::format("You have no warrior with id {}", id));
  if (BattleRules::battlesLeft(warrior->energy, warrior->usedEnergy) == 0) {
    throw ApiError(code::kNoEnergy, fmt::format("{} has no energy left: recharge first", warrior->heroName));
  }
  return *warrior;
}

// Fights one battle: energy used, experience and keys to the warrior, keys to the wallet, a line
// in the history.
BattleOutcome fight(Connection& c, WarriorRow& warrior, const UserRow& user, RandomSource& random, std::int64_t now) {
  const BattleOutcome outcome = BattleRules::fight(random);
  // These three additions change the caller's copy and not the database. The caller must pass it
  // to Warriors::save afterwards, or the wallet and history would show a battle whose energy was
  // never used.
  warrior.usedEnergy += 1;
  warrior.expPoint += outcome.expPoint;
  warrior.keyPoint += outcome.keyPoint;
  // A battle that yields no keys skips the wallet, but its history row is still written, with
  // keyPoint 0.
  if (outcome.keyPoint > 0) Users::changeKeys(c, user.id, outcome.keyPoint, now);
  BattleRow row;
  // Names, levels and type are copied by value, so the row describes the player and the warrior as
  // they were when the battle took place.
  row.username = user.username;
  row.userLevel = user.level;
  row.characterId = warrior.id;
  row.characterName = warrior.heroName;
  row.characterLevel = warrior.level;
  row.characterType = warrior.heroType;
  row.expPoint = outcome.expPoint;
  row.keyPoint = outcome.keyPoint;
  row.battleResult = std::string(BattleRules::resultText(outcome.result));
  row.characterRollNumber = outcome.characterTotal;
  row.enemyRollNumber = outcome.enemyTotal;
  row.createdAt = now;
  Warriors::recordBattle(c, row, user.id);
  return outcome;
}

Ref<std::vector<Ref<ResultOneBattle>>> rounds(const BattleOutcome& outcome) {
  auto list = std::make_shared<std::vector<Ref<ResultOneBattle>>>();
  for (const auto& round : outcome.rounds) {
    auto m = std::make_shared<ResultOneBattle>();
    m->characterRollNumber = round.characterRoll;
    m->enemyRollNumber = round.enemyRoll;
    list->push_back(m);
  }
  return list;
}

void pushBattle(RequestContext& request) {
  request.push("reloadWarriors");
  request.push("reloadWallet");
  request.push("reloadWalletStorage");
}

}  // namespace

void BattleApi::bind(ApiRouter& router) {
  router.post("battle/enemy/roll-one", [this](RequestContext& r) { return fightOne(r); });
  router.post("battle/enemy/roll-all", [this](RequestContext& r) { return fightAll(r); });
  router.get("enemy/get-default", [this](RequestContext& r) { return enemy(r); });
  router.get("battle/enemy/history", [this](RequestContext& r) { return history(r); });
}

Reply BattleApi::fightOne(RequestContext& request) {
  const Caller& caller = request.caller();
  // The whole int range is accepted, so a zero or negative id is left to the lookup in
  // requireFighter.
  const std::int64_t id = request.params().requireInt("characterId", INT32_MIN, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    WarriorRow warrior = requireFighter(c, caller.userId, id);
    const UserRow user = Users::byId(c, caller.userId);
    const BattleOutcome outcome = fight(c, warrior, user, s_.random, now);
    // Must come after fight, which has just raised the used energy, experience and keys in this
    // copy.
    Warriors::save(c, warrior, now);
    BattleOneModel model;
    model.result = std::string(BattleRules::resultText(outcome.result));
    model.character = Mappers::warrior(warrior);
    model.rollRounds = rounds(outcome);
    model.keyPoint = outcome.keyPoint;
    model.expPoint = outcome.expPoint;
    return Reply::of(model);
  });
  pushBattle(request);
  return reply;
}

Reply BattleApi::fightAll(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t id = request.params().requireInt("characterId", INT32_MIN, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    WarriorRow warrior = requireFighter(c, caller.userId, id);
    const UserRow user = Users::byId(c, caller.userId);
    // The count is fixed before the loop because fight raises usedEnergy with each battle. Energy
    // beyond the cap stays unused and can be spent in another call.
    const int battles = std::min(BattleRules::battlesLeft(warrior.energy, warrior.usedEnergy),
                                 BattleRules::kMaxBattlesPerCall);
    BattleAllModel model;
    model.battles = std::make_shared<std::vector<Ref<ResultAllBattle>>>();
    int balance = 0;
    for (int i = 0; i < battles; ++i) {
      const BattleOutcome outcome = fight(c, warrior, user, s_.random, now);
      // A win counts +1, a loss -1 and a draw 0. Three wins, two losses and a draw give a balance
      // of 1 and an overall WIN; two wins and two losses give 0 and a DRAW.
      balance += outcome.result == BattleResult::Win ? 1 : outcome.result == BattleResult::Lose ? -1 : 0;
      auto m = std::make_shared<ResultAllBattle>();
      m->result = std::string(BattleRules::resultText(outcome.result));
      m->rollRounds = rounds(outcome);
      m->keyPoint = outcome.keyPoint;
      m->expPoint = outcome.expPoint;
      model.battles->push_back(m);
    }
    // One save covers the whole series, since each fight added to the same copy.
    Warriors::save(c, warrior, now);
    model.result = balance > 0 ? "WIN" : balance == 0 ? "DRAW" : "LOSE";
    model.character = Mappers::warrior(warrior);
    return Reply::of(model);
  });
  pushBattle(request);
  return reply;
}

// Answers with fixed values and reads no database. These figures are for display: fight passes
// nothing but the random source to BattleRules, so changing the hit points or attack here does not
// change the odds.
Reply BattleApi::enemy(RequestContext& request) {
  request.caller();
  EnemyModel model;
  model.id = 1;
  model.enemyName = "Bramble Golem";
  model.enemyType = "GOLEM";
  model.level = 1;
  model.isDefault = 1;
  model.photo = "Sprites/Enemy_Golem";
  model.baseHp = 120;
  model.baseAttack = 12;
  model.baseDefend = 9;
  model.baseAtkSpeed = 8;
  model.createdAt = Mappers::time(0);
  model.updatedAt = Mappers::time(0);
  return Reply::of(model);
}

Reply BattleApi::history(RequestContext& request) {
  const Caller& caller = request.caller();
  // Pages count from 1, and a request without parameters gets the first page with 100 rows. Both
  // limits fit an int, so the casts lose nothing.
  const int page = static_cast<int>(request.params().optionalInt("page", 1, 1000000).value_or(1));
  const int pageSize = static_cast<int>(request.params().optionalInt("pageSize", 1, 500).value_or(100));
  return s_.db.read([&](Connection& c) {
    DataHistoryMatch model;
    model.page = std::to_string(page);
    model.pageSize = std::to_string(pageSize);
    model.data = std::make_shared<std::vector<Ref<HistoryMatchModel>>>();
    // The query is also given model.total, which nothing else in this method sets.
    for (const auto& row : Warriors::history(c, caller.userId, page, pageSize, model.total)) {
      auto m = std::make_shared<HistoryMatchModel>();
      m->id = static_cast<int>(row.id);
      m->username = row.username;
      m->userLevel = row.userLevel;
      m->characterId = static_cast<int>(row.characterId);
      m->characterName = row.characterName;
      m->characterLevel = row.characterLevel;
      m->characterType = row.characterType;
      m->expPoint = row.expPoint;
      m->keyPoint = row.keyPoint;
      m->battleResult = row.battleResult;
      m->characterRollNumber = row.characterRollNumber;
      m->enemyRollNumber = row.enemyRollNumber;
      m->isPvp = false;
      m->createdAt = Mappers::time(row.createdAt);
      // A battle row carries a single time, so it serves as both the creation and the update time.
      m->updatedAt = Mappers::time(row.createdAt);
      model.data->push_back(m);
    }
    return Reply::of(model);
  });
}

}  // namespace ff::server
