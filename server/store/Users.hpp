#pragma once

#include "db/Connection.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ff::server {

struct UserRow {
  std::int64_t id = 0;
  std::string username;
  std::string email;
  std::string displayName;
  std::string passwordHash;
  std::string refCode;
  std::string role;
  int level = 1;
  int expPoint = 0;
  int countLogin = 0;
  std::optional<std::int64_t> lastLogin;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
};

struct WalletRow {
  std::int64_t balanceCents = 0;
  int totalVexo = 0;
  int totalDuska = 0;
  std::int64_t keyPoint = 0;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
};

// Accounts, sessions and wallets.
class Users {
 public:
  // A user name is also part of the player's broker topics, so it is limited to letters, digits,
  // '.', '_' and '-' (1 to 32 of them).
  static bool validUsername(std::string_view name);

  static std::optional<UserRow> byName(Connection& c, std::string_view username);
  static UserRow byId(Connection& c, std::int64_t id);
  // Creates the user with its wallet, land and eight empty plots; returns the new id.
  static std::int64_t create(Connection& c, const std::string& username, const std::string& passwordHash,
                             std::int64_t now);
  static void setPassword(Connection& c, std::int64_t userId, const std::string& passwordHash, std::int64_t now);
  static void recordLogin(Connection& c, std::int64_t userId, std::int64_t now);
  static void setProgress(Connection& c, std::int64_t userId, int level, int expPoint, std::int64_t now);
  static void addExp(Connection& c, std::int64_t userId, int exp, std::int64_t now);

  static void createSession(Connection& c, std::int64_t userId, const std::array<unsigned char, 32>& accessHash,
                            const std::array<unsigned char, 32>& refreshHash, std::int64_t now,
                            std::int64_t expiresAt);
  // False when the session was gone already.
  static bool deleteSession(Connection& c, std::int64_t sessionId);
  // Ends every session of the player; returns how many there were.
  static int deleteSessionsOf(Connection& c, std::int64_t userId);

  static WalletRow wallet(Connection& c, std::int64_t userId);
  // Adds (or with a negative amount takes) money; false, with nothing changed, when the balance
  // would go below zero.
  static bool changeBalance(Connection& c, std::int64_t userId, std::int64_t deltaCents, std::int64_t now);
  static bool changeKeys(Connection& c, std::int64_t userId, std::int64_t delta, std::int64_t now);

  // Position in the user ranking: by level, then experience, then who came first.
  static int rank(Connection& c, std::int64_t userId);
  static int warriorCount(Connection& c, std::int64_t userId);
};

}  // namespace ff::server
