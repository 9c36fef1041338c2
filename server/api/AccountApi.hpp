#pragma once

#include "api/Services.hpp"
#include "http/ApiRouter.hpp"

#include <array>
#include <cstdint>
#include <mutex>

namespace ff::server {

// A player has one sign-in at a time: a new sign-in ends the earlier session, whose token then
// stops working and whose device is told "logout" while its broker login still lets it hear.
// Sign-in and sign-out, the profile, wallet and stored keys, the user ranking and the player level.
class AccountApi {
 public:
  explicit AccountApi(Services& services) : s_(services) {}
  void bind(ApiRouter& router);

 private:
  Reply login(RequestContext& request);
  Reply signOut(RequestContext& request);
  Reply profile(RequestContext& request);
  Reply wallet(RequestContext& request);
  Reply walletStorage(RequestContext& request);
  Reply rank(RequestContext& request);
  // PUT answers the player with the wallet, POST the profile; both climb one level.
  Reply upgradeLevel(RequestContext& request, bool profileAnswer);

  // Sign-ins and sign-outs of one player run one at a time, so that the session rows and the
  // broker login always belong to the same, latest sign-in. Players share these locks by id.
  std::mutex& sessionLock(std::int64_t userId) {
    return sessionLocks_[static_cast<std::uint64_t>(userId) % sessionLocks_.size()];
  }

  Services& s_;
  std::array<std::mutex, 32> sessionLocks_;
};

}  // namespace ff::server
