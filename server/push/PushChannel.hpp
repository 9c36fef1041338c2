#pragma once

#include <string>
#include <string_view>

namespace ff::server {

// What the game needs from the broker: tell a player's client that data changed, give each
// player a broker login of their own, and know who is online.
class PushChannel {
 public:
  virtual ~PushChannel() = default;

  // Sends one command ("reloadLand", "logout", ...) to "users/<username>/general".
  virtual void publish(const std::string& username, std::string_view method) = 0;
  // Creates or updates the player's broker login: the user name, the access token as password and
  // a role that reaches only the player's own topics. False when the broker did not confirm it.
  virtual bool grantLogin(const std::string& username, const std::string& password) = 0;
  // Makes the player's broker password useless after a sign-out.
  virtual void revokeLogin(const std::string& username) = 0;
  virtual bool isOnline(const std::string& username) const = 0;
};

// Used when the server runs without a broker (--no-mqtt): nothing is pushed, nobody is online.
class NoPush final : public PushChannel {
 public:
  void publish(const std::string&, std::string_view) override {}
  bool grantLogin(const std::string&, const std::string&) override { return true; }
  void revokeLogin(const std::string&) override {}
  bool isOnline(const std::string&) const override { return false; }
};

}  // namespace ff::server
