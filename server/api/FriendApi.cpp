/*
 * Answers the friend routes for the calling player: two reads that list friends or open requests,
 * and one handler that serves both accept and reject. The reads pass their rows through listOf,
 * which adds the online state. An answer is written to the database first, and then both players'
 * clients are told to reload.
 */
#include "api/FriendApi.hpp"

#include "api/Mappers.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {

Reply listOf(const std::vector<FriendRow>& rows, const PushChannel& push) {
  std::vector<Ref<Friend>> list;
  // The row does not hold the online state, so the push channel is asked by friendName, once per
  // row.
  for (const auto& row : rows) list.push_back(Mappers::friendship(row, push.isOnline(row.friendName)));
  return Reply::of(list);
}

}  // namespace

void FriendApi::bind(ApiRouter& router) {
  router.get("friend", [this](RequestContext& r) { return friends(r); });
  router.get("friend/by-status", [this](RequestContext& r) { return byStatus(r); });
  router.put("friend/accept-one", [this](RequestContext& r) { return answer(r, true); });
  router.put("friend/reject-one", [this](RequestContext& r) { return answer(r, false); });
}

Reply FriendApi::friends(RequestContext& request) {
  const Caller& caller = request.caller();
  return s_.db.read([&](Connection& c) { return listOf(Social::accepted(c, caller.userId), s_.push); });
}

Reply FriendApi::byStatus(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::string status = request.params().requireText("status", 16);
  // Past this check, any status other than ACCEPTED must be PENDING, which the choice in the read
  // below relies on.
  if (status != "ACCEPTED" && status != "PENDING") {
    throw ApiError(code::kBadRequest, "The parameter \"status\" must be ACCEPTED or PENDING");
  }
  return s_.db.read([&](Connection& c) {
    return listOf(status == "ACCEPTED" ? Social::accepted(c, caller.userId) : Social::pendingFor(c, caller.userId),
                  s_.push);
  });
}

Reply FriendApi::answer(RequestContext& request, bool accept) {
  const Caller& caller = request.caller();
  const std::int64_t id = request.params().requireInt("id", 1, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  const FriendRow row = s_.db.write([&](Connection& c) {
    // The lookup takes the caller's id along with the request id, and without a match the throw
    // comes before the answer is stored.
    auto pending = Social::pendingRequest(c, caller.userId, id);
    if (!pending) throw ApiError(code::kNotFound, fmt::format("You have no friend request {}", id));
    Social::answer(c, pending->id, accept, now);
    return *pending;
  });
  // The answer alters the lists of both players, so both are notified; a throw in the write skips
  // this loop.
  for (const std::string& who : {caller.username, row.friendName}) {
    request.push(who, "reloadFriends");
    request.push(who, "reloadExtendFriends");
  }
  return Reply();
}

}  // namespace ff::server
