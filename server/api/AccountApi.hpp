#pragma once

#include "api/Services.hpp"
#include "http/ApiRouter.hpp"

namespace ff::server {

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

  Services& s_;
};

}  // namespace ff::server
