/*
 * Declares the rows for warriors, equipment and battles, and the static calls that move them to
 * and from the database. The rows are plain copies: changing one has no effect until it is passed
 * to a write such as save. The .cpp file fills equipment and battle rows by position, so
 * reordering their fields means reordering its selects too.
 */
#pragma once

#include "db/Connection.hpp"
#include "rules/RandomSource.hpp"
#include "rules/WarriorRules.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ff::server {

struct WarriorRow {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  int heroId = 0;
  // Held as text, and unique across all users, not just within one account.
  std::string uniqueNumber;
  std::string heroName;
  std::string heroType;
  int level = 1;
  int expPoint = 0;
  int hp = 0;
  int attack = 0;
  int defend = 0;
  int speed = 0;
  int energy = 0;
  int usedEnergy = 0;
  int keyPoint = 0;
  // Unset when the column is NULL, which is distinct from 0.
  std::optional<int> lifeTime;
  int foodDay = 0;
  // 1 for the default warrior, otherwise 0; changed through makeDefault, not save.
  int isDefault = 0;
  std::optional<std::string> tokenId;
  std::string photo;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
};

struct EquipRow {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  // The id of the warrior wearing the piece.
  std::int64_t characterId = 0;
  std::int64_t itemId = 0;
  std::int64_t storageId = 0;
  // The bonus stored when the piece was put on, not looked up from the item on each read.
  int attack = 0;
  int defend = 0;
  int speed = 0;
  int hp = 0;
  int quantity = 1;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
  // This and the photo come from the items table, so they follow later catalogue changes.
  std::string itemCode;
  std::string itemPhoto;
};

struct BattleRow {
  std::int64_t id = 0;
  // Filled by history with the current user name; ignored by recordBattle.
  std::string username;
  // Levels, name and type are copies from the time of the battle, so later progress leaves old
  // entries as they were.
  int userLevel = 0;
  std::int64_t characterId = 0;
  std::string characterName;
  int characterLevel = 0;
  std::string characterType;
  int expPoint = 0;
  int keyPoint = 0;
  std::string battleResult;
  int characterRollNumber = 0;
  int enemyRollNumber = 0;
  std::int64_t createdAt = 0;
};

// Warriors, what they wear and the battles they fought.
class Warriors {
 public:
  static std::vector<WarriorRow> list(Connection& c, std::int64_t userId);
  static std::optional<WarriorRow> byUnique(Connection& c, std::int64_t userId, std::string_view uniqueNumber);
  static std::optional<WarriorRow> byId(Connection& c, std::int64_t userId, std::int64_t id);
  static std::optional<WarriorRow> defaultOf(Connection& c, std::int64_t userId);

  // A new warrior of the given type with a fresh nine-digit unique number; the user's first
  // warrior becomes the default one.
  static WarriorRow create(Connection& c, std::int64_t userId, const HeroSpec& hero, const std::string& name,
                           const std::optional<std::string>& tokenId, const std::string& photo,
                           RandomSource& random, std::int64_t now);
  // True when any warrior already carries the token; create does not check this itself.
  static bool tokenUsed(Connection& c, std::string_view tokenId);
  static void makeDefault(Connection& c, std::int64_t userId, std::int64_t warriorId, std::int64_t now);
  static void save(Connection& c, const WarriorRow& warrior, std::int64_t now);

  // Takes no user id, so ownership of the warrior has to be settled beforehand.
  static std::vector<EquipRow> equipment(Connection& c, std::int64_t warriorId);
  static EquipRow equip(Connection& c, const WarriorRow& warrior, std::int64_t itemId, std::int64_t storageId,
                        const WarriorStats& bonus, std::int64_t now);

  static int rank(Connection& c, std::int64_t warriorId);

  static void recordBattle(Connection& c, const BattleRow& battle, std::int64_t userId);
  static std::vector<BattleRow> history(Connection& c, std::int64_t userId, int page, int pageSize, int& total);
};

}  // namespace ff::server
