#pragma once

#include "api/Services.hpp"
#include "http/ApiRouter.hpp"

namespace ff::server {

// Friends with their online state, and the requests waiting for the player's answer.
class FriendApi {
 public:
  explicit FriendApi(Services& services) : s_(services) {}
  void bind(ApiRouter& router);

 private:
  Reply friends(RequestContext& request);
  Reply byStatus(RequestContext& request);
  Reply answer(RequestContext& request, bool accept);

  Services& s_;
};

}  // namespace ff::server
