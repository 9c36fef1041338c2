#pragma once

#include "models/ShopModels.hpp"
#include "reactive/State.hpp"

#include <vector>

namespace ff {

class HttpTransport;

// The friends list with each friend's online mark.
struct FriendState : reactive::State<reactive::props::StateName, reactive::props::Success, reactive::props::Loading,
                                     reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<std::vector<Ref<Friend>>>> Friends{this};
};

// The friends list, read at loading and on the server's "reloadFriends" push.
class FriendStore {
 public:
  explicit FriendStore(HttpTransport& http);
  FriendStore(const FriendStore&) = delete;
  FriendStore& operator=(const FriendStore&) = delete;

  void getFriend(bool loading);
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();

  const FriendState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  FriendState state_{lifetime_};
};

}  // namespace ff
