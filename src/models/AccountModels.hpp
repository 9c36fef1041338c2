/*
 * Plain value records for the player's account, wallet and ranking, each able to walk over its own
 * members. fields() calls the visitor it is given with a JSON key and a reference to the matching
 * member, so one list can serve both filling a record and writing it out. A member the visitor
 * does not assign keeps its initialiser, such as 0 or an empty string. Where absence has to stay
 * visible the member is a std::optional or a Ref instead.
 */
#pragma once

#include <optional>
#include <string>

#include "models/Ref.hpp"
#include "models/WireTypes.hpp"

// Account wire records. Field names are the JSON keys, letter for letter; the codec
// (src/json) matches them without regard to letter case. Each record lists its fields once in fields().
namespace ff {

// Success flag and message of a whole response body.
struct BaseResponse {
  // Starts at 0, so a body that never sets the flag does not look like a success.
  int success = 0;
  std::string message;

  // The visitor is taken by non-const reference, so it can keep state from one member to the next.
  // fields() itself is not const, so a const record cannot be visited directly.
  template <class V>
  void fields(V& v) {
    v("success", success);
    v("message", message);
  }
};

// The signed-in player.
struct ProfileModel {
  int id = 0;
  std::string refCode;
  std::string email;
  std::string role;
  std::string gem;
  std::string lastLogin;
  std::string name;
  std::string username;
  std::string address;
  std::string twitter;
  std::string profileImage;
  int active = 0;
  std::string verified;
  std::string language;
  std::string country;
  std::string birthdate;
  std::string oauthId;
  std::string oauthProvider;
  std::string blockchainAddress;
  std::string photo;
  std::string lastLoginDate;
  int countLoginTimes = 0;
  std::string createdAt;
  std::string updatedAt;
  RawJson deletedAt;
  int characterNumber = 0;
  // No value and 0 are different states here; test has_value() before showing a balance.
  std::optional<float> walletBalance;
  int level = 0;
  int expPoint = 0;
  // The spelling is part of the key. Matching ignores only letter case, so a corrected
  // "levelUpExp" would no longer find this member.
  int levelUpEpx = 0;
  int isOnline = 0;
  std::string avatar;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("refCode", refCode);
    v("email", email);
    v("role", role);
    v("gem", gem);
    v("lastLogin", lastLogin);
    v("name", name);
    v("username", username);
    v("address", address);
    v("twitter", twitter);
    v("profileImage", profileImage);
    v("active", active);
    v("verified", verified);
    v("language", language);
    v("country", country);
    v("birthdate", birthdate);
    v("oauthId", oauthId);
    v("oauthProvider", oauthProvider);
    v("blockchainAddress", blockchainAddress);
    v("photo", photo);
    v("lastLoginDate", lastLoginDate);
    v("countLoginTimes", countLoginTimes);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
    v("deletedAt", deletedAt);
    v("characterNumber", characterNumber);
    v("walletBalance", walletBalance);
    v("level", level);
    v("expPoint", expPoint);
    v("levelUpEpx", levelUpEpx);
    v("isOnline", isOnline);
    v("avatar", avatar);
  }
  // Compares member by member, so a new member joins the comparison by itself, whereas fields()
  // has to be extended by hand.
  bool operator==(const ProfileModel&) const = default;
};

// The player's wallet.
struct WalletModel {
  int id = 0;
  int userId = 0;
  std::string walletName;
  std::string walletCode;
  std::string providerCode;
  std::string providerName;
  // A float holds whole numbers exactly only up to 16,777,216; a balance of 16,777,217 would be
  // stored as 16,777,216.
  float balance = 0;
  DateTime createdAt;
  DateTime updatedAt;
  int totalVexo = 0;
  int totalDuska = 0;
  int keyPoint = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("userId", userId);
    v("walletName", walletName);
    v("walletCode", walletCode);
    v("providerCode", providerCode);
    v("providerName", providerName);
    v("balance", balance);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
    v("totalVexo", totalVexo);
    v("totalDuska", totalDuska);
    v("keyPoint", keyPoint);
  }
  bool operator==(const WalletModel&) const = default;
};

// The stored currencies and keys.
struct WalletStorageModel {
  // These three members carry the same keys and types as the last three of WalletModel, so a
  // change of key or type there usually belongs here as well.
  int totalVexo = 0;
  int totalDuska = 0;
  int keyPoint = 0;

  template <class V>
  void fields(V& v) {
    v("totalVexo", totalVexo);
    v("totalDuska", totalDuska);
    v("keyPoint", keyPoint);
  }
  bool operator==(const WalletStorageModel&) const = default;
};

// The wallet nested in UpgradeLevelUserModel (the game's name starts with a lower-case letter).
struct userWalletModel {
  int id = 0;
  int userId = 0;
  std::string walletName;
  std::string walletCode;
  std::string providerCode;
  std::string providerName;
  float balance = 0;
  DateTime createdAt;
  DateTime updatedAt;
  // Empty stands for no deletion date, which a plain DateTime could not tell apart from a default
  // one.
  std::optional<DateTime> deletedAt;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("userId", userId);
    v("walletName", walletName);
    v("walletCode", walletCode);
    v("providerCode", providerCode);
    v("providerName", providerName);
    v("balance", balance);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
    v("deletedAt", deletedAt);
  }
  bool operator==(const userWalletModel&) const = default;
};

// The player after a player level upgrade. `password` is carried as the server sends it and never
// read, stored or logged (json::redactSecrets hides it in log lines).
struct UpgradeLevelUserModel {
  int id = 0;
  std::string refCode;
  std::string email;
  std::string role;
  std::string gem;
  // fields() lists this member too, so a visitor that prints what it receives has to mask it.
  std::string password;
  std::string lastLogin;
  std::string name;
  std::string username;
  std::string address;
  std::string photo;
  int active = 0;
  int level = 0;
  int expPoint = 0;
  // An optional number here but text in ProfileModel, so the two members cannot be assigned to
  // each other.
  std::optional<int> verified;
  std::string language;
  std::string country;
  std::string oauthId;
  std::string oauthProvider;
  std::string blockchainAddress;
  int countLoginTimes = 0;
  int isOnline = 0;
  int levelUpEpx = 0;
  // May be null, so check it before use. Copies of the record share one wallet object, and a
  // defaulted comparison would compare the pointers and not the wallets' contents.
  Ref<userWalletModel> userWallet;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("refCode", refCode);
    v("email", email);
    v("role", role);
    v("gem", gem);
    v("password", password);
    v("lastLogin", lastLogin);
    v("name", name);
    v("username", username);
    v("address", address);
    v("photo", photo);
    v("active", active);
    v("level", level);
    v("expPoint", expPoint);
    v("verified", verified);
    v("language", language);
    v("country", country);
    v("oauthId", oauthId);
    v("oauthProvider", oauthProvider);
    v("blockchainAddress", blockchainAddress);
    v("countLoginTimes", countLoginTimes);
    v("isOnline", isOnline);
    v("levelUpEpx", levelUpEpx);
    v("userWallet", userWallet);
  }
};

// The player's place in the user ranking.
struct RankUserModel {
  int userId = 0;
  std::string username;
  int rank = 0;

  template <class V>
  void fields(V& v) {
    v("userId", userId);
    v("username", username);
    v("rank", rank);
  }
  bool operator==(const RankUserModel&) const = default;
};

}  // namespace ff
