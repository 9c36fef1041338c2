/*
 * Steps through a cycle of three states in which a step changes only what differs from the state
 * before, so the widgets must start out as state 0 has them.
 */
#include "screens/FriendToggle.hpp"

namespace ff {

void FriendToggle::next() {
  switch (state_) {
    case 0:
      listFriend_->setActive(true);
      imageFriend_->setSprite("Sprites/Button_RightArrow_Active");
      state_ = 1;
      break;
    case 1:
      listFriend_->setActive(false);
      listFriendExtension_->setActive(true);
      state_ = 2;
      break;
    default:
      listFriendExtension_->setActive(false);
      imageFriend_->setSprite("Sprites/Button_LeftArrow_Active");
      state_ = 0;
      break;
  }
}

}  // namespace ff
