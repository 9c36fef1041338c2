#pragma once

#include "api/Services.hpp"
#include "http/ApiRouter.hpp"

namespace ff::server {

// The arena: one battle or every battle the energy allows against the default enemy, and the
// match history.
class BattleApi {
 public:
  explicit BattleApi(Services& services) : s_(services) {}
  void bind(ApiRouter& router);

 private:
  Reply fightOne(RequestContext& request);
  Reply fightAll(RequestContext& request);
  Reply enemy(RequestContext& request);
  Reply history(RequestContext& request);

  Services& s_;
};

}  // namespace ff::server
