/*
 * Keeps accounts, sessions and wallets in SQL, with the clock passed in as `now`. A new account is
 * a chain of inserts in which the land and plots need ids from earlier steps; no transaction is
 * opened here, so those rows succeed or fail together only inside one held by the caller. Wallet
 * changes carry their own limit in the UPDATE and report success through the number of changed
 * rows.
 */
#include "store/Users.hpp"

#include "db/DbError.hpp"
#include "rules/FarmRules.hpp"

#include <array>

namespace ff::server {

namespace {

// readUser reads these by position, so a column added or moved here needs the same change there.
constexpr const char* kUserColumns =
    "id, username, email, display_name, password_hash, ref_code, role, level, exp_point, count_login, last_login, "
    "created_at, updated_at";

// Expects a statement whose last step() returned true.
UserRow readUser(Statement& s) {
  UserRow u;
  u.id = s.int64(0);
  u.username = s.text(1);
  u.email = s.text(2);
  u.displayName = s.text(3);
  u.passwordHash = s.text(4);
  u.refCode = s.text(5);
  u.role = s.text(6);
  u.level = s.int32(7);
  u.expPoint = s.int32(8);
  u.countLogin = s.int32(9);
  u.lastLogin = s.optInt64(10);
  u.createdAt = s.int64(11);
  u.updatedAt = s.int64(12);
  return u;
}

// Picked by user id modulo 4, so the length and the divisor in create belong together.
constexpr std::array<const char*, 4> kSeasons{"spring", "summer", "autumn", "winter"};

}  // namespace

bool Users::validUsername(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  // Plain range checks on bytes do not depend on the locale, and any byte of a non-ASCII UTF-8
  // character fails them.
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<UserRow> Users::byName(Connection& c, std::string_view username) {
  auto s = c.query(std::string("SELECT ") + kUserColumns + " FROM users WHERE username = ?1", username);
  if (!s.step()) return std::nullopt;
  return readUser(s);
}

// A missing row breaks an invariant here, hence the exception where byName returns an empty
// result.
UserRow Users::byId(Connection& c, std::int64_t id) {
  auto s = c.query(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?1", id);
  if (!s.step()) throw DbError("a signed-in user has no account row");
  return readUser(s);
}

std::int64_t Users::create(Connection& c, const std::string& username, const std::string& passwordHash,
                           std::int64_t now) {
  // The display name starts out as the user name. Role, level and the login counters are not
  // listed and take the table's defaults.
  c.run("INSERT INTO users (username, email, display_name, password_hash, ref_code, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
        username, username + "@farmfight.local", username, passwordHash, "FF-" + username, now);
  // Must be read before the wallet insert, which moves the last insert id on.
  const std::int64_t userId = c.lastInsertId();
  // The starting balance is in cents: 50000 is 500.00.
  c.run("INSERT INTO wallets (user_id, balance_cents, created_at, updated_at) VALUES (?1, 50000, ?2, ?2)", userId,
        now);
  // User 6 gets index 2, "autumn", and below the land token 1006.
  const char* season = kSeasons[static_cast<std::size_t>(userId % 4)];
  c.run("INSERT INTO lands (user_id, season, token_id, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4)", userId,
        season, 1000 + userId, now);
  const std::int64_t landId = c.lastInsertId();
  // Plot indexes count from 1 up to and including kPlotsPerLand.
  for (int index = 1; index <= FarmRules::kPlotsPerLand; ++index) {
    c.run("INSERT INTO plots (user_id, land_id, plot_index) VALUES (?1, ?2, ?3)", userId, landId, index);
  }
  return userId;
}

void Users::setPassword(Connection& c, std::int64_t userId, const std::string& passwordHash, std::int64_t now) {
  c.run("UPDATE users SET password_hash = ?2, updated_at = ?3 WHERE id = ?1", userId, passwordHash, now);
}

void Users::recordLogin(Connection& c, std::int64_t userId, std::int64_t now) {
  // The increment happens in SQL, so no earlier read is needed; updated_at is left as it was.
  c.run("UPDATE users SET count_login = count_login + 1, last_login = ?2 WHERE id = ?1", userId, now);
}

// Overwrites both values, unlike addExp, which adds to the stored experience and leaves the level
// alone.
void Users::setProgress(Connection& c, std::int64_t userId, int level, int expPoint, std::int64_t now) {
  c.run("UPDATE users SET level = ?2, exp_point = ?3, updated_at = ?4 WHERE id = ?1", userId, level, expPoint, now);
}

void Users::addExp(Connection& c, std::int64_t userId, int exp, std::int64_t now) {
  c.run("UPDATE users SET exp_point = exp_point + ?2, updated_at = ?3 WHERE id = ?1", userId, exp, now);
}

void Users::createSession(Connection& c, std::int64_t userId, const std::array<unsigned char, 32>& accessHash,
                          const std::array<unsigned char, 32>& refreshHash, std::int64_t now, std::int64_t expiresAt) {
  auto s = c.prepare(
      "INSERT INTO sessions (user_id, access_hash, refresh_hash, created_at, expires_at) VALUES (?1, ?2, ?3, ?4, ?5)");
  // The hashes are bound as raw 32-byte blobs; a lookup has to bind them the same way, since
  // SQLite does not treat a blob and a text as equal.
  s.bind(1, userId).bindBlob(2, accessHash.data(), 32).bindBlob(3, refreshHash.data(), 32).bind(4, now).bind(5, expiresAt);
  s.run();
}

bool Users::deleteSession(Connection& c, std::int64_t sessionId) {
  c.run("DELETE FROM sessions WHERE id = ?1", sessionId);
  // changes() speaks of the latest write, so it has to follow the DELETE directly.
  return c.changes() == 1;
}

int Users::deleteSessionsOf(Connection& c, std::int64_t userId) {
  c.run("DELETE FROM sessions WHERE user_id = ?1", userId);
  return c.changes();
}

WalletRow Users::wallet(Connection& c, std::int64_t userId) {
  auto s = c.query(
      "SELECT balance_cents, total_vexo, total_duska, key_point, created_at, updated_at FROM wallets WHERE user_id = ?1",
      userId);
  if (!s.step()) throw DbError("a user has no wallet row");
  return {s.int64(0), s.int32(1), s.int32(2), s.int64(3), s.int64(4), s.int64(5)};
}

bool Users::changeBalance(Connection& c, std::int64_t userId, std::int64_t deltaCents, std::int64_t now) {
  // Check and change are one statement, so no other write can slip in between. With 500 cents,
  // -500 leaves 0 and succeeds, while -600 matches no row and returns false. A user without a
  // wallet also gives false.
  c.run("UPDATE wallets SET balance_cents = balance_cents + ?2, updated_at = ?3 "
        "WHERE user_id = ?1 AND balance_cents + ?2 >= 0",
        userId, deltaCents, now);
  return c.changes() == 1;
}

// Works like changeBalance, on the key count.
bool Users::changeKeys(Connection& c, std::int64_t userId, std::int64_t delta, std::int64_t now) {
  c.run("UPDATE wallets SET key_point = key_point + ?2, updated_at = ?3 WHERE user_id = ?1 AND key_point + ?2 >= 0",
        userId, delta, now);
  return c.changes() == 1;
}

int Users::rank(Connection& c, std::int64_t userId) {
  // Counts the users ahead and adds 1. The id breaks ties, so no two users share a rank: at equal
  // level and experience, user 3 is ahead of user 7. An unknown id joins to nothing and yields 1.
  auto s = c.query(
      "SELECT COUNT(*) + 1 FROM users o, users me WHERE me.id = ?1 AND "
      "(o.level > me.level OR (o.level = me.level AND o.exp_point > me.exp_point) OR "
      "(o.level = me.level AND o.exp_point = me.exp_point AND o.id < me.id))",
      userId);
  return s.step() ? s.int32(0) : 0;
}

int Users::warriorCount(Connection& c, std::int64_t userId) {
  auto s = c.query("SELECT COUNT(*) FROM warriors WHERE user_id = ?1", userId);
  return s.step() ? s.int32(0) : 0;
}

}  // namespace ff::server
