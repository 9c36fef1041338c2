#pragma once

#include "api/Services.hpp"
#include "http/ApiRouter.hpp"

namespace ff::server {

// Reward chests opened with keys, and the eggs: crafting GEN1 parts, hatching GEN2, sending a
// GEN1 egg to the market.
class ChestEggApi {
 public:
  explicit ChestEggApi(Services& services) : s_(services) {}
  void bind(ApiRouter& router);

 private:
  Reply chests(RequestContext& request);
  Reply openChests(RequestContext& request, bool all);
  Reply craftFee(RequestContext& request);
  Reply craft(RequestContext& request);
  Reply openGen2(RequestContext& request);
  Reply transferGen1(RequestContext& request);

  Services& s_;
};

}  // namespace ff::server
