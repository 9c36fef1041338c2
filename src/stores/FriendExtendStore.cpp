/*
 * Loads the accepted and the pending friends and answers single requests, each through the action
 * skeleton. The four actions write to four separate state objects, so their outcomes, loading
 * flags and failure texts do not mix. Accepting or rejecting changes neither list; a caller that
 * wants them current has to load them again.
 */
#include "stores/FriendExtendStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

#include <string>

namespace ff {

namespace {

using Friends = std::vector<Ref<Friend>>;
// With no reset, the outcome of the previous call stays readable until the new one ends.
constexpr action::Reset kNoReset = action::Reset::None;

Parameters byStatus(const char* status) { return Parameters{}.add("status", status); }
// The server takes the request's id as text.
Parameters requestId(int id) { return Parameters{}.add("id", std::to_string(id)); }

}  // namespace

FriendExtendStore::FriendExtendStore(HttpTransport& http) : http_(http) {}

void FriendExtendStore::getFriendExtend(bool loading) {
  // Passing false refreshes the list without raising Loading; the outcome and the list are written
  // all the same.
  action::start(action::on(friendListState_), {.reset = kNoReset, .showLoading = loading},
                [this] { return http_.Get<Friends>("friend/by-status", byStatus("ACCEPTED")); },
                [this](const Ref<Friends>& friends) { friendListState_.ListFriend = friends; },
                "FriendExtendStore.getFriendExtend");
}

void FriendExtendStore::getFriendExtendRequest() {
  action::start(action::on(friendRequetListState_), {.reset = kNoReset},
                [this] { return http_.Get<Friends>("friend/by-status", byStatus("PENDING")); },
                [this](const Ref<Friends>& requests) { friendRequetListState_.ListFriendRequest = requests; },
                "FriendExtendStore.getFriendExtendRequest");
}

void FriendExtendStore::acceptFriendExtend(int id) {
  // With the result check off and noData as the writer, a reply without an error is enough for
  // success and its content is dropped. The id is captured by value because the action can outlive
  // this call.
  action::start(action::on(friendAcceptState_), {.reset = kNoReset, .resultCheck = false},
                [this, id] { return http_.Put<RawJson>("friend/accept-one", requestId(id)); }, action::noData,
                "FriendExtendStore.acceptFriendExtend");
}

void FriendExtendStore::rejectFriendExtend(int id) {
  action::start(action::on(friendRejectState_), {.reset = kNoReset, .resultCheck = false},
                [this, id] { return http_.Put<RawJson>("friend/reject-one", requestId(id)); }, action::noData,
                "FriendExtendStore.rejectFriendExtend");
}

void FriendExtendStore::clearFriendListFailureText() { friendListState_.Message = ""; }
void FriendExtendStore::clearFriendRequestFailureText() { friendRequetListState_.Message = ""; }
void FriendExtendStore::clearAcceptFailureText() { friendAcceptState_.Message = ""; }
void FriendExtendStore::clearRejectFailureText() { friendRejectState_.Message = ""; }

}  // namespace ff
