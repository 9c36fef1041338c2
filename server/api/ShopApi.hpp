#pragma once

#include "api/Services.hpp"
#include "http/ApiRouter.hpp"

namespace ff::server {

// The shop: search with groups, sorts and favourites, item details, buying and selling.
class ShopApi {
 public:
  explicit ShopApi(Services& services) : s_(services) {}
  void bind(ApiRouter& router);

 private:
  Reply search(RequestContext& request);
  Reply detail(RequestContext& request);
  Reply buy(RequestContext& request);
  Reply sell(RequestContext& request);
  Reply favorite(RequestContext& request, bool on);

  Services& s_;
};

}  // namespace ff::server
