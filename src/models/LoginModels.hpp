/*
 * Holds the result of a sign-in: two token strings and a shared reference to the account record. A
 * visitor passed to LoginData::fields() receives the tokens as ordinary strings and userInfo as a
 * Ref, whose own fields() names the account's keys.
 */
#pragma once

#include <optional>
#include <string>

#include "models/Ref.hpp"
#include "models/WireTypes.hpp"

// Sign-in reply records. The tokens are secrets: log a LoginData only through
// json::encodeForLog, which hides them.
namespace ff {

// The signed-in account.
struct UserInfo {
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
  // Optional, since an account may have no earlier login date; ProfileModel keeps the same key as
  // text, so the two need a conversion.
  std::optional<DateTime> lastLoginDate;
  int countLoginTimes = 0;
  DateTime createdAt;
  DateTime updatedAt;
  // Kept as JSON text, not parsed into a date; Writer::raw writes an empty text as null.
  RawJson deletedAt;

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
  }
  bool operator==(const UserInfo&) const = default;
};

// The Data of "auth/login".
struct LoginData {
  std::string accessToken;
  std::string refreshToken;
  // Can be null even when the tokens are filled, so check it before reading the account.
  Ref<UserInfo> userInfo;

  template <class V>
  void fields(V& v) {
    v("accessToken", accessToken);
    v("refreshToken", refreshToken);
    v("userInfo", userInfo);
  }
};

}  // namespace ff
