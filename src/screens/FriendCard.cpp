/*
 * Fills one reusable card with a friend's name and online state and toggles its visibility;
 * resolve must come before show or hide, which use the handles it stores.
 */
#include "screens/FriendCard.hpp"

#include "engine/Image.hpp"
#include "screens/FriendPresence.hpp"
#include "screens/Widgets.hpp"

namespace ff::screens {

void FriendCard::resolve(const engine::Handle<engine::GameObject>& card, ClickSubscriptions& clicks) {
  card_ = card;
  name_ = requireChild<engine::Text>(*card_, "Name", "Name");
  requireChild<engine::Image>(*card_, "Friend_Card_BG", "Friend_Card_BG")->setTakesClicks(true);
  // The handler captures this card, so the card must outlive the subscription.
  clicks.add(requireChild<engine::Button>(*card_, "buttonClose", "buttonClose"), [this] { hide(); });
  clicks.add(requireComponent<engine::Button>(*card_, "friendCard"), [this] { hide(); });
}

void FriendCard::show(const Friend& shown) {
  // Name and presence are written before activation, so the card never appears with the previous
  // friend's details.
  name_->setText(shown.friendName);
  showPresence(*card_, shown, OtherPicture::Hidden);
  card_->setActive(true);
}

void FriendCard::hide() { card_->setActive(false); }

}  // namespace ff::screens
