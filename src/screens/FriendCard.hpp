#pragma once

#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Text.hpp"
#include "models/ShopModels.hpp"
#include "screens/ClickSubscriptions.hpp"

namespace ff::screens {

// The small card the document button of a friend row opens: the friend's name and online state
// ("Name", "State", "Image_State", "Image_State_Offline" inside the card). It shows what the row
// was built from. Its close button "buttonClose" and its dimmed backdrop (a button on the card
// object itself) close it; its body "Friend_Card_BG" takes taps so they do not reach the backdrop.
class FriendCard {
 public:
  // Finds the card's widgets and connects its closing, through the controller's subscriptions.
  void resolve(const engine::Handle<engine::GameObject>& card, ClickSubscriptions& clicks);
  void show(const Friend& shown);
  void hide();

 private:
  engine::Handle<engine::GameObject> card_;
  engine::Handle<engine::Text> name_;
};

}  // namespace ff::screens
