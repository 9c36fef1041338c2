/*
 * Reads and writes warriors, their equipment and their battles. Warrior queries share one column
 * list and one row reader, and the lookups by number or id also filter on the owner, so another
 * player's warrior comes back as not found. Creating or equipping inserts a row and then reads it
 * back, which fills in the values the database supplied. At most one warrior per user is meant to
 * be the default: create sets the first one and makeDefault moves the mark.
 */
#include "store/Warriors.hpp"

#include "db/DbError.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {

// The order is a contract with the indexes in readWarrior.
constexpr const char* kWarriorColumns =
    "id, user_id, hero_id, unique_number, hero_name, hero_type, level, exp_point, hp, attack, defend, speed, "
    "energy, used_energy, key_point, life_time, food_day, is_default, token_id, photo, created_at, updated_at";

WarriorRow readWarrior(Statement& s) {
  WarriorRow w;
  w.id = s.int64(0);
  w.userId = s.int64(1);
  w.heroId = s.int32(2);
  w.uniqueNumber = s.text(3);
  w.heroName = s.text(4);
  w.heroType = s.text(5);
  w.level = s.int32(6);
  w.expPoint = s.int32(7);
  w.hp = s.int32(8);
  w.attack = s.int32(9);
  w.defend = s.int32(10);
  w.speed = s.int32(11);
  w.energy = s.int32(12);
  w.usedEnergy = s.int32(13);
  w.keyPoint = s.int32(14);
  w.lifeTime = s.optInt32(15);
  w.foodDay = s.int32(16);
  w.isDefault = s.int32(17);
  // Keeps a NULL token apart from an empty text; tokenId stays unset for NULL.
  if (!s.isNull(18)) w.tokenId = s.text(18);
  w.photo = s.text(19);
  w.createdAt = s.int64(20);
  w.updatedAt = s.int64(21);
  return w;
}

// Takes over the statement and reads at most its first row; any further rows are ignored.
std::optional<WarriorRow> one(Statement s) {
  if (!s.step()) return std::nullopt;
  return readWarrior(s);
}

}  // namespace

std::vector<WarriorRow> Warriors::list(Connection& c, std::int64_t userId) {
  auto s = c.query(fmt::format("SELECT {} FROM warriors WHERE user_id = ?1 ORDER BY id", kWarriorColumns), userId);
  std::vector<WarriorRow> rows;
  while (s.step()) rows.push_back(readWarrior(s));
  return rows;
}

std::optional<WarriorRow> Warriors::byUnique(Connection& c, std::int64_t userId, std::string_view uniqueNumber) {
  return one(c.query(fmt::format("SELECT {} FROM warriors WHERE unique_number = ?1 AND user_id = ?2", kWarriorColumns),
                     uniqueNumber, userId));
}

std::optional<WarriorRow> Warriors::byId(Connection& c, std::int64_t userId, std::int64_t id) {
  return one(
      c.query(fmt::format("SELECT {} FROM warriors WHERE id = ?1 AND user_id = ?2", kWarriorColumns), id, userId));
}

// Empty when the user has no warrior marked as default; the order by id makes the pick stable.
std::optional<WarriorRow> Warriors::defaultOf(Connection& c, std::int64_t userId) {
  return one(c.query(
      fmt::format("SELECT {} FROM warriors WHERE user_id = ?1 AND is_default = 1 ORDER BY id LIMIT 1", kWarriorColumns),
      userId));
}

WarriorRow Warriors::create(Connection& c, std::int64_t userId, const HeroSpec& hero, const std::string& name,
                            const std::optional<std::string>& tokenId, const std::string& photo,
                            RandomSource& random, std::int64_t now) {
  std::string unique;
  for (int attempt = 0;; ++attempt) {
    // With below giving 0 to 899999999, the sum runs from 100000000 to 999999999, so the number
    // has nine digits without leading zeros.
    unique = std::to_string(100000000 + random.below(900000000));
    auto taken = c.query("SELECT 1 FROM warriors WHERE unique_number = ?1", unique);
    if (!taken.step()) break;
    // Reached only after a taken number, and attempts count from 0: the 52nd collision in a row
    // throws, which keeps the loop from running forever.
    if (attempt > 50) throw DbError("no free warrior number found");
  }
  bool first = false;
  {
    // Has to run before the insert, or the new warrior would count itself and never be first. The
    // block ends the statement before the write.
    auto count = c.query("SELECT COUNT(*) FROM warriors WHERE user_id = ?1", userId);
    first = count.step() && count.int64(0) == 0;
  }
  // Level, experience and the other columns not listed take the table's defaults; life_time starts
  // at 365.
  c.run("INSERT INTO warriors (user_id, hero_id, unique_number, hero_name, hero_type, hp, attack, defend, speed, "
        "energy, is_default, token_id, photo, life_time, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, 365, ?14, ?14)",
        userId, hero.heroId, unique, name, hero.heroType, hero.hp, hero.attack, hero.defend, hero.speed, hero.energy,
        first ? 1 : 0, tokenId, photo, now);
  // lastInsertId() must still refer to the warrior, so no other insert may come between.
  auto created = byId(c, userId, c.lastInsertId());
  if (!created) throw DbError("a new warrior was not written");
  return *created;
}

// Looks across all users, so a token held by another player counts as used.
bool Warriors::tokenUsed(Connection& c, std::string_view tokenId) {
  auto s = c.query("SELECT 1 FROM warriors WHERE token_id = ?1", tokenId);
  return s.step();
}

void Warriors::makeDefault(Connection& c, std::int64_t userId, std::int64_t warriorId, std::int64_t now) {
  // The comparison gives 1 for the chosen row and 0 for the rest, so the old mark goes and the new
  // one comes in one statement. An id that is not the user's clears the mark on all their
  // warriors. Each of them gets the new updated_at.
  c.run("UPDATE warriors SET is_default = (id = ?2), updated_at = ?3 WHERE user_id = ?1", userId, warriorId, now);
}

void Warriors::save(Connection& c, const WarriorRow& w, std::int64_t now) {
  // Writes back the fields that play changes. The default mark, token, photo, life time and food
  // day are not stored from `w`, so edits to those in memory are lost here. The caller's updatedAt
  // also keeps its old value.
  c.run("UPDATE warriors SET hero_name = ?2, level = ?3, exp_point = ?4, hp = ?5, attack = ?6, defend = ?7, "
        "speed = ?8, energy = ?9, used_energy = ?10, key_point = ?11, updated_at = ?12 WHERE id = ?1",
        w.id, w.heroName, w.level, w.expPoint, w.hp, w.attack, w.defend, w.speed, w.energy, w.usedEnergy, w.keyPoint,
        now);
}

std::vector<EquipRow> Warriors::equipment(Connection& c, std::int64_t warriorId) {
  // The inner join supplies item code and photo; a piece whose item row is missing drops out of
  // the list.
  auto s = c.query(
      "SELECT e.id, e.user_id, e.character_id, e.item_id, e.storage_id, e.attack, e.defend, e.speed, e.hp, "
      "e.quantity, e.created_at, e.updated_at, i.item_code, i.photo FROM character_items e "
      "JOIN items i ON i.id = e.item_id WHERE e.character_id = ?1 ORDER BY e.id",
      warriorId);
  std::vector<EquipRow> rows;
  while (s.step()) {
    rows.push_back({s.int64(0), s.int64(1), s.int64(2), s.int64(3), s.int64(4), s.int32(5), s.int32(6), s.int32(7),
                    s.int32(8), s.int32(9), s.int64(10), s.int64(11), s.text(12), s.text(13)});
  }
  return rows;
}

EquipRow Warriors::equip(Connection& c, const WarriorRow& warrior, std::int64_t itemId, std::int64_t storageId,
                         const WarriorStats& bonus, std::int64_t now) {
  // Records the bonus with the piece but does not touch the warrior's own stats or the storage
  // stack.
  c.run("INSERT INTO character_items (user_id, character_id, item_id, storage_id, attack, defend, speed, hp, "
        "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)",
        warrior.userId, warrior.id, itemId, storageId, bonus.attack, bonus.defend, bonus.speed, bonus.hp, now);
  const std::int64_t id = c.lastInsertId();
  // Goes through equipment() to get the joined item fields and the default quantity, so an item id
  // absent from items ends in the exception below.
  for (auto& row : equipment(c, warrior.id)) {
    if (row.id == id) return row;
  }
  throw DbError("an equipped item was not written");
}

int Warriors::rank(Connection& c, std::int64_t warriorId) {
  // Same ordering as Users::rank, over the warriors of all users: higher level, then more
  // experience, then the lower id.
  auto s = c.query(
      "SELECT COUNT(*) + 1 FROM warriors o, warriors me WHERE me.id = ?1 AND "
      "(o.level > me.level OR (o.level = me.level AND o.exp_point > me.exp_point) OR "
      "(o.level = me.level AND o.exp_point = me.exp_point AND o.id < me.id))",
      warriorId);
  return s.step() ? s.int32(0) : 0;
}

void Warriors::recordBattle(Connection& c, const BattleRow& b, std::int64_t userId) {
  // The row's own id and username are not written: the database assigns the id, and history joins
  // the name in. The time comes from `b.createdAt`, which the caller must set.
  c.run("INSERT INTO battles (user_id, character_id, character_name, character_level, character_type, user_level, "
        "exp_point, key_point, battle_result, character_roll_number, enemy_roll_number, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
        userId, b.characterId, b.characterName, b.characterLevel, b.characterType, b.userLevel, b.expPoint,
        b.keyPoint, b.battleResult, b.characterRollNumber, b.enemyRollNumber, b.createdAt);
}

std::vector<BattleRow> Warriors::history(Connection& c, std::int64_t userId, int page, int pageSize, int& total) {
  {
    // Counts all the user's battles, not just this page, so `total` is set even when the page is
    // empty.
    auto count = c.query("SELECT COUNT(*) FROM battles WHERE user_id = ?1", userId);
    total = count.step() ? count.int32(0) : 0;
  }
  // Newest first, with pages counted from 1: page 3 of size 20 skips 40 rows. The cast makes the
  // product 64-bit, so a large page number does not overflow an int.
  auto s = c.query(
      "SELECT b.id, u.username, b.user_level, b.character_id, b.character_name, b.character_level, b.character_type, "
      "b.exp_point, b.key_point, b.battle_result, b.character_roll_number, b.enemy_roll_number, b.created_at "
      "FROM battles b JOIN users u ON u.id = b.user_id WHERE b.user_id = ?1 ORDER BY b.id DESC LIMIT ?2 OFFSET ?3",
      userId, pageSize, static_cast<std::int64_t>(page - 1) * pageSize);
  std::vector<BattleRow> rows;
  while (s.step()) {
    rows.push_back({s.int64(0), s.text(1), s.int32(2), s.int64(3), s.text(4), s.int32(5), s.text(6), s.int32(7),
                    s.int32(8), s.text(9), s.int32(10), s.int32(11), s.int64(12)});
  }
  return rows;
}

}  // namespace ff::server
