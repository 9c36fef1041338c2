/*
 * Finds the state text and pictures under a holder by name and sets them from one flag, where any
 * non-zero value counts as online.
 */
#include "screens/FriendPresence.hpp"

#include "engine/Text.hpp"
#include "screens/Widgets.hpp"

#include <string>

namespace ff::screens {

void showPresence(engine::GameObject& holder, const Friend& shown, OtherPicture other) {
  const bool online = shown.isOnline != 0;
  requireChild<engine::Text>(holder, "State", "State")->setText(std::string(online ? kOnlineText : kOfflineText));
  holder.require(online ? "Image_State" : "Image_State_Offline", "Image_State").setActive(true);
  if (other == OtherPicture::Hidden) {
    holder.require(online ? "Image_State_Offline" : "Image_State", "Image_State_Offline").setActive(false);
  }
}

}  // namespace ff::screens
