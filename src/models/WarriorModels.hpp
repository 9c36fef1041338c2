#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/Ref.hpp"
#include "models/WireTypes.hpp"

// Warrior and battle wire records. Field names are the JSON keys, letter for letter,
// underscores included.
namespace ff {

// One warrior owned by the player. Writers of the main warrior store a ShallowCopy, never edit it.
struct WarriorModel {
  int id = 0;
  int heroId = 0;
  std::string uniqueNumber;
  int level = 0;
  int expPoint = 0;
  int status = 0;
  std::string type;
  int hp = 0;
  int attack = 0;
  int defend = 0;
  int speed = 0;
  int energy = 0;
  int usedEnergy = 0;
  std::optional<int> lifeTime;
  int foodDay = 0;
  std::string bhash;
  DateTime createdAt;
  DateTime updatedAt;
  std::string photo;
  std::string heroName;
  std::string heroType;
  int keyPoint = 0;
  std::optional<int> isDefault;
  int levelUpEpx = 0;

  // A new record with every field copied (the record holds no nested references).
  Ref<WarriorModel> ShallowCopy() const;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("heroId", heroId);
    v("uniqueNumber", uniqueNumber);
    v("level", level);
    v("expPoint", expPoint);
    v("status", status);
    v("type", type);
    v("hp", hp);
    v("attack", attack);
    v("defend", defend);
    v("speed", speed);
    v("energy", energy);
    v("usedEnergy", usedEnergy);
    v("lifeTime", lifeTime);
    v("foodDay", foodDay);
    v("bhash", bhash);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
    v("photo", photo);
    v("heroName", heroName);
    v("heroType", heroType);
    v("keyPoint", keyPoint);
    v("isDefault", isDefault);
    v("levelUpEpx", levelUpEpx);
  }
  bool operator==(const WarriorModel&) const = default;
};

// The default enemy of the arena; stored as JSON under "ENEMY_DEFAULT".
struct EnemyModel {
  int id = 0;
  std::string enemyName;
  std::string enemyType;
  int level = 0;
  int isDefault = 0;
  std::string photo;
  int baseHp = 0;
  int baseAttack = 0;
  int baseDefend = 0;
  int baseAtkSpeed = 0;
  DateTime createdAt;
  DateTime updatedAt;
  RawJson deletedAt;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("enemyName", enemyName);
    v("enemyType", enemyType);
    v("level", level);
    v("isDefault", isDefault);
    v("photo", photo);
    v("baseHp", baseHp);
    v("baseAttack", baseAttack);
    v("baseDefend", baseDefend);
    v("baseAtkSpeed", baseAtkSpeed);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
    v("deletedAt", deletedAt);
  }
  bool operator==(const EnemyModel&) const = default;
};

// One round of dice.
struct ResultOneBattle {
  int characterRollNumber = 0;
  int enemyRollNumber = 0;

  template <class V>
  void fields(V& v) {
    v("characterRollNumber", characterRollNumber);
    v("enemyRollNumber", enemyRollNumber);
  }
  bool operator==(const ResultOneBattle&) const = default;
};

// The result of one battle.
struct BattleOneModel {
  std::string result;
  Ref<WarriorModel> character;
  Ref<std::vector<Ref<ResultOneBattle>>> rollRounds;
  int keyPoint = 0;
  int expPoint = 0;

  template <class V>
  void fields(V& v) {
    v("result", result);
    v("character", character);
    v("rollRounds", rollRounds);
    v("keyPoint", keyPoint);
    v("expPoint", expPoint);
  }
};

// One battle inside a fight-all result.
struct ResultAllBattle {
  std::string result;
  Ref<std::vector<Ref<ResultOneBattle>>> rollRounds;
  int keyPoint = 0;
  int expPoint = 0;

  template <class V>
  void fields(V& v) {
    v("result", result);
    v("rollRounds", rollRounds);
    v("keyPoint", keyPoint);
    v("expPoint", expPoint);
  }
};

// The result of fighting all battles at once.
struct BattleAllModel {
  std::string result;
  Ref<WarriorModel> character;
  Ref<std::vector<Ref<ResultAllBattle>>> battles;

  template <class V>
  void fields(V& v) {
    v("result", result);
    v("character", character);
    v("battles", battles);
  }
};

// One past battle in the match history.
struct HistoryMatchModel {
  int id = 0;
  std::string username;
  int userLevel = 0;
  int characterId = 0;
  std::string characterName;
  int characterLevel = 0;
  std::string characterType;
  int expPoint = 0;
  int keyPoint = 0;
  std::string battleResult;
  int characterRollNumber = 0;
  int enemyRollNumber = 0;
  bool isPvp = false;
  std::optional<DateTime> createdAt;
  std::optional<DateTime> updatedAt;
  std::optional<DateTime> deletedAt;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("username", username);
    v("userLevel", userLevel);
    v("characterId", characterId);
    v("characterName", characterName);
    v("characterLevel", characterLevel);
    v("characterType", characterType);
    v("expPoint", expPoint);
    v("keyPoint", keyPoint);
    v("battleResult", battleResult);
    v("characterRollNumber", characterRollNumber);
    v("enemyRollNumber", enemyRollNumber);
    v("isPvp", isPvp);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
    v("deletedAt", deletedAt);
  }
  bool operator==(const HistoryMatchModel&) const = default;
};

// One page of the match history; page and pageSize arrive as text.
struct DataHistoryMatch {
  int total = 0;
  std::string page;
  std::string pageSize;
  Ref<std::vector<Ref<HistoryMatchModel>>> data;

  template <class V>
  void fields(V& v) {
    v("total", total);
    v("page", page);
    v("pageSize", pageSize);
    v("data", data);
  }
};

// A warrior's position in the warrior ranking.
struct RankWarriorModel {
  int userId = 0;
  std::string username;
  Ref<WarriorModel> character;
  int rank = 0;

  template <class V>
  void fields(V& v) {
    v("userId", userId);
    v("username", username);
    v("character", character);
    v("rank", rank);
  }
};

// An item equipped on a warrior, as returned by the equip call.
struct EquipItemModel {
  int id = 0;
  int userId = 0;
  int characterId = 0;
  int itemId = 0;
  int storageId = 0;
  int attack = 0;
  int defend = 0;
  int speed = 0;
  int hp = 0;
  int quantity = 0;
  DateTime createdAt;
  std::optional<DateTime> deletedAt;
  std::optional<DateTime> updatedAt;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("userId", userId);
    v("characterId", characterId);
    v("itemId", itemId);
    v("storageId", storageId);
    v("attack", attack);
    v("defend", defend);
    v("speed", speed);
    v("hp", hp);
    v("quantity", quantity);
    v("createdAt", createdAt);
    v("deletedAt", deletedAt);
    v("updatedAt", updatedAt);
  }
  bool operator==(const EquipItemModel&) const = default;
};

// One item equipped on a warrior, as listed by the warrior's item list (keys carry a table prefix).
struct ItemCharacterModel {
  int characterItem_id = 0;
  int characterItem_user_id = 0;
  int characterItem_character_id = 0;
  int characterItem_item_id = 0;
  int characterItem_storage_id = 0;
  int characterItem_quantity = 0;
  int characterItem_attack = 0;
  int characterItem_defend = 0;
  int characterItem_speed = 0;
  int characterItem_hp = 0;
  std::string item_item_code;
  std::string item_photo;

  template <class V>
  void fields(V& v) {
    v("characterItem_id", characterItem_id);
    v("characterItem_user_id", characterItem_user_id);
    v("characterItem_character_id", characterItem_character_id);
    v("characterItem_item_id", characterItem_item_id);
    v("characterItem_storage_id", characterItem_storage_id);
    v("characterItem_quantity", characterItem_quantity);
    v("characterItem_attack", characterItem_attack);
    v("characterItem_defend", characterItem_defend);
    v("characterItem_speed", characterItem_speed);
    v("characterItem_hp", characterItem_hp);
    v("item_item_code", item_item_code);
    v("item_photo", item_photo);
  }
  bool operator==(const ItemCharacterModel&) const = default;
};

}  // namespace ff
