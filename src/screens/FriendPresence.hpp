#pragma once

#include "engine/GameObject.hpp"
#include "models/ShopModels.hpp"

#include <string_view>

namespace ff::screens {

inline constexpr std::string_view kOnlineText = "<color=#00A651>Online</color>";
inline constexpr std::string_view kOfflineText = "<color=#A2A2A2>Offline</color>";

// What happens to the picture of the state a friend is not in.
enum class OtherPicture { AsItIs, Hidden };

// Shows a friend's online state inside `holder` (a friends-list row or the friend card): the text
// "State" and the picture "Image_State" (online) or "Image_State_Offline". A row leaves the other
// picture as its template has it; the card, shown for one friend after another, hides it.
void showPresence(engine::GameObject& holder, const Friend& shown, OtherPicture other);

}  // namespace ff::screens
