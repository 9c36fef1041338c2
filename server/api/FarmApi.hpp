#pragma once

#include "api/Services.hpp"
#include "http/ApiRouter.hpp"

namespace ff::server {

// The farm: plots, sowing, care, harvests, weather, the level table and the land ranking.
class FarmApi {
 public:
  explicit FarmApi(Services& services) : s_(services) {}
  void bind(ApiRouter& router);

 private:
  Reply plots(RequestContext& request);
  Reply weather(RequestContext& request);
  Reply remainingTime(RequestContext& request);
  Reply landRank(RequestContext& request);
  Reply defaultPlant(RequestContext& request);
  Reply levels(RequestContext& request);
  Reply harvest(RequestContext& request);
  Reply harvestAll(RequestContext& request);
  Reply sow(RequestContext& request);
  Reply care(RequestContext& request);

  Services& s_;
};

}  // namespace ff::server
