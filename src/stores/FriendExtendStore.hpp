#pragma once

#include "models/ShopModels.hpp"
#include "reactive/State.hpp"

#include <vector>

namespace ff {

class HttpTransport;

using FriendExtendCommonProps = reactive::State<reactive::props::Success, reactive::props::Loading,
                                                reactive::props::Message>;

// The accepted friends.
struct FriendListState : FriendExtendCommonProps {
  using State::State;
  reactive::Observable<Ref<std::vector<Ref<Friend>>>> ListFriend{this};
};
// The pending friend requests.
struct FriendRequetListState : FriendExtendCommonProps {
  using State::State;
  reactive::Observable<Ref<std::vector<Ref<Friend>>>> ListFriendRequest{this};
};
struct FriendAcceptState : FriendExtendCommonProps {
  using State::State;
};
struct FriendRejectState : FriendExtendCommonProps {
  using State::State;
};

// Accepted friends, pending requests and the answers to a request. No action resets the outcome
// when it starts: a second success in a row notifies only through a new list. The answers to a
// request are not inspected: a completed call is a success.
class FriendExtendStore {
 public:
  explicit FriendExtendStore(HttpTransport& http);
  FriendExtendStore(const FriendExtendStore&) = delete;
  FriendExtendStore& operator=(const FriendExtendStore&) = delete;

  void getFriendExtend(bool loading);
  void getFriendExtendRequest();
  // `id` is the request's Friend.id, sent as decimal text.
  void acceptFriendExtend(int id);
  void rejectFriendExtend(int id);
  // Empty the failure text of one state object once a screen has shown it, so the same failure
  // is not shown twice.
  void clearFriendListFailureText();
  void clearFriendRequestFailureText();
  void clearAcceptFailureText();
  void clearRejectFailureText();

  const ff::FriendListState& FriendListState = friendListState_;
  const ff::FriendRequetListState& FriendRequetListState = friendRequetListState_;
  const ff::FriendAcceptState& FriendAcceptState = friendAcceptState_;
  const ff::FriendRejectState& FriendRejectState = friendRejectState_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  ff::FriendListState friendListState_{lifetime_};
  ff::FriendRequetListState friendRequetListState_{lifetime_};
  ff::FriendAcceptState friendAcceptState_{lifetime_};
  ff::FriendRejectState friendRejectState_{lifetime_};
};

}  // namespace ff
