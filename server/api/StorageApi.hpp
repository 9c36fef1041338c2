#pragma once

#include "api/Services.hpp"
#include "http/ApiRouter.hpp"

namespace ff::server {

// The player's storage: the inventory list, one stack's detail, the warehouse shelves and money
// bags.
class StorageApi {
 public:
  explicit StorageApi(Services& services) : s_(services) {}
  void bind(ApiRouter& router);

 private:
  Reply inventory(RequestContext& request);
  Reply detail(RequestContext& request);
  Reply warehouse(RequestContext& request);
  Reply openMoneyBag(RequestContext& request);

  Services& s_;
};

}  // namespace ff::server
