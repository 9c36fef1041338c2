#pragma once

#include "db/Connection.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ff::server {

// One friendship seen from the caller's side: `friendId`/`friendName` are the other player.
struct FriendRow {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  std::string username;
  std::int64_t friendId = 0;
  std::string friendName;
  std::optional<std::int64_t> acceptDate;
  std::string status;
};

// Friend requests and friendships, and the daily count of opened chests.
class Social {
 public:
  // Accepted friendships in both directions.
  static std::vector<FriendRow> accepted(Connection& c, std::int64_t userId);
  // Requests waiting for the caller's answer.
  static std::vector<FriendRow> pendingFor(Connection& c, std::int64_t userId);
  // A pending request addressed to the caller.
  static std::optional<FriendRow> pendingRequest(Connection& c, std::int64_t userId, std::int64_t requestId);
  static void answer(Connection& c, std::int64_t requestId, bool accept, std::int64_t now);
  static void request(Connection& c, std::int64_t from, std::int64_t to, const std::string& status, std::int64_t now);

  static int chestsOpened(Connection& c, std::int64_t userId, int chestId, std::int64_t day);
  static void addChestsOpened(Connection& c, std::int64_t userId, int chestId, std::int64_t day, int count);
};

}  // namespace ff::server
