/*
 * Stores friendships and daily chest counts through the connection passed in. The three friend
 * lookups share one select and differ in their WHERE clause; readAll turns each result into rows.
 * Since answer filters on the request id alone, pendingRequest is the call that ties an id to its
 * addressee and to the PENDING state.
 */
#include "store/Social.hpp"

namespace ff::server {

namespace {

// The caller is ?1; "other" is the player on the far side of each friendship.
constexpr const char* kFriendSelect =
    "SELECT f.id, me.id, me.username, other.id, other.username, f.accept_date, f.status FROM friends f "
    "JOIN users me ON me.id = ?1 "
    "JOIN users other ON other.id = CASE WHEN f.user_id = ?1 THEN f.friend_id ELSE f.user_id END ";

// Column order follows kFriendSelect and must match the field order of FriendRow, because the row
// is built by position.
std::vector<FriendRow> readAll(Statement s) {
  std::vector<FriendRow> rows;
  while (s.step()) {
    rows.push_back({s.int64(0), s.int64(1), s.text(2), s.int64(3), s.text(4), s.optInt64(5), s.text(6)});
  }
  return rows;
}

}  // namespace

std::vector<FriendRow> Social::accepted(Connection& c, std::int64_t userId) {
  return readAll(c.query(std::string(kFriendSelect) +
                             "WHERE (f.user_id = ?1 OR f.friend_id = ?1) AND f.status = 'ACCEPTED' ORDER BY f.id",
                         userId));
}

// Matches the receiving side only, so requests the caller sent are not listed.
std::vector<FriendRow> Social::pendingFor(Connection& c, std::int64_t userId) {
  return readAll(
      c.query(std::string(kFriendSelect) + "WHERE f.friend_id = ?1 AND f.status = 'PENDING' ORDER BY f.id", userId));
}

std::optional<FriendRow> Social::pendingRequest(Connection& c, std::int64_t userId, std::int64_t requestId) {
  auto rows = readAll(c.query(
      std::string(kFriendSelect) + "WHERE f.friend_id = ?1 AND f.status = 'PENDING' AND f.id = ?2", userId, requestId));
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

void Social::answer(Connection& c, std::int64_t requestId, bool accept, std::int64_t now) {
  if (accept) {
    c.run("UPDATE friends SET status = 'ACCEPTED', accept_date = ?2, updated_at = ?2 WHERE id = ?1", requestId, now);
  } else {
    c.run("UPDATE friends SET status = 'REJECTED', updated_at = ?2 WHERE id = ?1", requestId, now);
  }
}

void Social::request(Connection& c, std::int64_t from, std::int64_t to, const std::string& status, std::int64_t now) {
  // A row that would break a uniqueness rule is skipped without an error. The CASE has no ELSE, so
  // accept_date stays NULL unless the status is ACCEPTED.
  c.run("INSERT OR IGNORE INTO friends (user_id, friend_id, status, accept_date, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, CASE WHEN ?3 = 'ACCEPTED' THEN ?4 END, ?4, ?4)",
        from, to, status, now);
}

int Social::chestsOpened(Connection& c, std::int64_t userId, int chestId, std::int64_t day) {
  auto s = c.query("SELECT opened FROM chest_opens WHERE user_id = ?1 AND chest_id = ?2 AND day = ?3", userId, chestId,
                   day);
  // No row for that day means nothing was opened yet.
  return s.step() ? s.int32(0) : 0;
}

void Social::addChestsOpened(Connection& c, std::int64_t userId, int chestId, std::int64_t day, int count) {
  // Adds to the day's row in one statement: with 3 stored and a count of 2, excluded.opened is 2
  // and the row becomes 5.
  c.run("INSERT INTO chest_opens (user_id, chest_id, day, opened) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (user_id, chest_id, day) DO UPDATE SET opened = opened + excluded.opened",
        userId, chestId, day, count);
}

}  // namespace ff::server
