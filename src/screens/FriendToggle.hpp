#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"

namespace ff {

// The home screen's friends toggle. Each tap moves on: from both lists hidden (0) to the friends
// list (1), then to the friend requests (2), then back to none, with the arrow pointing right
// while a list is out and left again at the end.
class FriendToggle {
 public:
  FriendToggle() = default;
  FriendToggle(engine::Handle<engine::GameObject> listFriend, engine::Handle<engine::GameObject> listFriendExtension,
               engine::Handle<engine::Image> imageFriend)
      : listFriend_(std::move(listFriend)),
        listFriendExtension_(std::move(listFriendExtension)),
        imageFriend_(std::move(imageFriend)) {}

  void next();
  // 0, 1 or 2, as above.
  int state() const { return state_; }

 private:
  engine::Handle<engine::GameObject> listFriend_;
  engine::Handle<engine::GameObject> listFriendExtension_;
  engine::Handle<engine::Image> imageFriend_;
  int state_ = 0;
};

}  // namespace ff
