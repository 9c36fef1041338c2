/*
 * Mirrors the friend store's list into rows under one container. The first enable registers a
 * reaction on the store's state, and that reaction passes each non-empty list to CreateListFriend,
 * which replaces the rows. Injection and the layout references must be in place before that first
 * enable.
 */
#include "screens/FriendController.hpp"

#include "log/Log.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Text.hpp"
#include "screens/FriendPresence.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/FriendStore.hpp"

namespace ff {

void FriendController::inject(Container& container) { friendStore_ = &container.get<FriendStore>(); }

void FriendController::declareRefs(engine::RefBinder& refs) {
  refs.bind("itemFriend", itemFriend_);
  refs.bind("content", content_);
  refs.bind("dialogError", dialogError_);
  refs.bind("loading", loading_);
}

void FriendController::onEnable() {
  // A later enable returns here, since registering again would add a second reaction that rebuilds
  // the same rows.
  if (started_) return;
  started_ = true;
  const FriendState& state = friendStore_->State;
  // On the state's lifetime and this panel's: it never runs after the rows' widgets are gone.
  screens::watchOutcome(
      {state.Lifetime(), state.Loading, state.Success, state.Message}, lifetime(),
      {.loading = loading_, .dialogError = dialogError_, .logsErrors = true}, "friendExtendState",
      [this, &state] {
        const auto& friends = state.Friends.get();
        if (!friends || friends->empty()) return;  // an empty answer keeps the rows shown before
        log::debugf("gamefriend1 FriendState: {} friends", friends->size());
        CreateListFriend(friends);
      },
      [this] { friendStore_->clearFailureText(); });
}

void FriendController::CreateListFriend(const Ref<std::vector<Ref<Friend>>>& friends) {
  // Old rows go first, so the new list replaces them. A null or empty list passed directly leaves
  // the container without rows, unlike one arriving through the reaction.
  clearContent();
  if (friends && !friends->empty()) {
    for (const Ref<Friend>& shown : *friends) {
      // Null entries get no row: a list of three with a null second entry gives two rows.
      if (!shown) continue;
      engine::GameObject& row = rows_.add(*itemFriend_, *content_);
      screens::requireChild<engine::Text>(row, "Name", "Name")->setText(shown->friendName);
      screens::showPresence(row, *shown, screens::OtherPicture::AsItIs);
    }
  }
  // The template is hidden even when no row was built.
  itemFriend_->setActive(false);
}

void FriendController::clearContent() { rows_.clear(); }

void FriendController::ShowDialogError(const std::string& message) {
  log::debugf("dialogError {}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
