#pragma once

#include "api/Services.hpp"
#include "http/ApiRouter.hpp"

namespace ff::server {

// The roster: details, the default warrior, recharge, equipment, creation from a token, rename,
// level upgrade and the warrior ranking.
class WarriorApi {
 public:
  explicit WarriorApi(Services& services) : s_(services) {}
  void bind(ApiRouter& router);

 private:
  Reply list(RequestContext& request);
  Reply detail(RequestContext& request);
  Reply defaultWarrior(RequestContext& request);
  Reply rank(RequestContext& request);
  Reply selectDefault(RequestContext& request);
  Reply recharge(RequestContext& request);
  Reply equip(RequestContext& request);
  Reply equipment(RequestContext& request);
  Reply create(RequestContext& request);
  Reply rename(RequestContext& request);
  Reply levelUp(RequestContext& request);

  Services& s_;
};

}  // namespace ff::server
