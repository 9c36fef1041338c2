#include "screens/ExtendFriendController.hpp"

#include "log/Log.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Text.hpp"
#include "reactive/Reaction.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/FriendExtendStore.hpp"
#include "widgets/ButtonExtension.hpp"

#include <fmt/format.h>

namespace ff {
namespace {

constexpr const char* kTabFriendActive = "Sprites/Icon_Friends_Active";
constexpr const char* kTabFriendDisable = "Sprites/Icon_Friends_Disable";
constexpr const char* kTabRequestActive = "Sprites/Icon_Friends Request_Active";
constexpr const char* kTabRequestDisable = "Sprites/Icon_Friends Request_Disable";

std::string summary(const FriendListState& state) {
  const auto& list = state.ListFriend.peek();
  const std::optional<bool> success = state.Success.peek();
  return fmt::format("FriendListState{{Loading: {}, Success: {}, friends: {}}}", state.Loading.peek(),
                     success ? (*success ? "true" : "false") : "none", list ? list->size() : 0);
}

}  // namespace

void ExtendFriendController::inject(Container& container) { store_ = &container.get<FriendExtendStore>(); }

void ExtendFriendController::declareRefs(engine::RefBinder& refs) {
  refs.bind("TabFriend", tabFriend_);
  refs.bind("TabFriendRequest", tabFriendRequest_);
  refs.bind("itemFriendExtend", itemFriendExtend_);
  refs.bind("itemFriendExtendRequest", itemFriendExtendRequest_);
  refs.bind("content", content_);
  refs.bind("dialogError", dialogError_);
  refs.bind("loading", loading_);
  refs.bind("dialogFeature", dialogFeature_);
  refs.bind("friendCard", friendCard_);
}

void ExtendFriendController::onEnable() {
  if (started_) return;
  started_ = true;
  outcome_ = {.loading = loading_, .dialogError = dialogError_, .logsErrors = true};
  tabFriendImage_ = screens::requireComponent<engine::Image>(tabFriend_->gameObject(), "TabFriend");
  tabFriendRequestImage_ = screens::requireComponent<engine::Image>(tabFriendRequest_->gameObject(), "TabFriendRequest");
  card_.resolve(friendCard_, clicks_);
  clicks_.add(tabFriend_, [this] { TabFriendClick(); });
  clicks_.add(tabFriendRequest_, [this] { TabFriendRequestClick(); });
  createReactions();
  // The panel opens on the friends tab: the rows the first runs drew from lists read before it
  // (the requests among them) make way for the friends it reads now.
  clearContent();
  store_->getFriendExtend(true);
}

void ExtendFriendController::onDestroy() { clicks_.clear(); }

void ExtendFriendController::createReactions() {
  // Every reaction is registered on its state object's lifetime and on this panel's, so none runs
  // after the panel's widgets are gone. None has an error handler: the core logs an error inside
  // one with the reaction's name.
  //
  // No action of the store resets its outcome when it starts, so while a read or an answer runs
  // the success of the one before is still there. Each reaction acts on a success once its call
  // has ended: rows built from the previous list while the next one loads would stand when that
  // one comes back empty, and requests read while an answer is still on its way could bring the
  // answered request back.
  const FriendListState& friends = store_->FriendListState;
  reactive::reaction(
      friends.Lifetime(), lifetime(),
      [this, &friends] {
        const bool loading = friends.Loading.get();
        loading_->setActive(loading);
        log::debugf("{} {}", loading ? "loadingfriend1" : "loadingfriend2", summary(friends));
        const std::optional<bool> outcome = friends.Success.get();
        if (outcome == false) {
          ShowDialogError(friends.Message.get());
          store_->clearFriendListFailureText();
        } else if (outcome == true && !loading) {
          const Friends& list = friends.ListFriend.get();
          if (!list || list->empty()) return;  // an empty answer keeps the rows shown before
          log::debugf("friend1 {}", summary(friends));
          CreateListFriend(list);
        }
      },
      nullptr, "friendExtendState");

  const FriendRequetListState& requests = store_->FriendRequetListState;
  screens::watchOutcome(
      {requests.Lifetime(), requests.Loading, requests.Success, requests.Message}, lifetime(), outcome_,
      "friendExtendState",
      [this, &requests] {
        if (requests.Loading.get()) return;
        const Friends& list = requests.ListFriendRequest.get();
        if (!list || list->empty()) return;
        log::debugf("friendrequet1 FriendRequetListState: {} requests", list->size());
        CreateListFriendRequest(list);
      },
      [this] { store_->clearFriendRequestFailureText(); });

  // An answer to a request clears the rows at once and reads the requests again. The outcome an
  // earlier panel left is not this panel's answer, so the first runs leave it alone.
  const FriendAcceptState& accept = store_->FriendAcceptState;
  screens::watchOutcome(
      {accept.Lifetime(), accept.Loading, accept.Success, accept.Message}, lifetime(), outcome_, "friendAcceptState",
      [this, &accept] {
        if (!answersWatched_ || accept.Loading.get()) return;
        clearContent();
        store_->getFriendExtendRequest();
      },
      [this] { store_->clearAcceptFailureText(); });
  const FriendRejectState& reject = store_->FriendRejectState;
  screens::watchOutcome(
      {reject.Lifetime(), reject.Loading, reject.Success, reject.Message}, lifetime(), outcome_, "friendRejectState",
      [this, &reject] {
        if (!answersWatched_ || reject.Loading.get()) return;
        clearContent();
        store_->getFriendExtendRequest();
      },
      [this] { store_->clearRejectFailureText(); });
  answersWatched_ = true;
}

// Tabs.

void ExtendFriendController::TabFriendClick() {
  selectTab(true);
  clearContent();
  store_->getFriendExtend(true);
}

void ExtendFriendController::TabFriendRequestClick() {
  selectTab(false);
  clearContent();
  store_->getFriendExtendRequest();
}

void ExtendFriendController::selectTab(bool friends) {
  tabFriendImage_->setSprite(friends ? kTabFriendActive : kTabFriendDisable);
  tabFriendRequestImage_->setSprite(friends ? kTabRequestDisable : kTabRequestActive);
}

// Rows.

void ExtendFriendController::CreateListFriend(const Friends& friends) {
  clearContent();
  shownFriends_ = friends;
  if (friends && !friends->empty()) {
    for (int i = 0; i < static_cast<int>(friends->size()); ++i) {
      const Ref<Friend>& shown = (*friends)[i];
      if (!shown) continue;
      engine::GameObject& row = rows_.add(*itemFriendExtend_, *content_);
      screens::requireChild<engine::Text>(row, "Name", "Name")->setText(shown->friendName);
      ButtonExtension::AddEventListener<int>(*screens::requireChild<engine::Button>(row, "Icon_Chat", "Icon_Chat"), i,
                                             [this](int index) { Message(index); });
      ButtonExtension::AddEventListener<int>(
          *screens::requireChild<engine::Button>(row, "Icon_Document", "Icon_Document"), i,
          [this](int index) { Document(index); });
      ButtonExtension::AddEventListener<int>(*screens::requireChild<engine::Button>(row, "Icon_More", "Icon_More"), i,
                                             [this](int index) { More(index); });
    }
  }
  itemFriendExtend_->setActive(false);
  itemFriendExtendRequest_->setActive(false);
}

void ExtendFriendController::CreateListFriendRequest(const Friends& requests) {
  clearContent();
  if (requests && !requests->empty()) {
    for (const Ref<Friend>& request : *requests) {
      if (!request) continue;
      engine::GameObject& row = rows_.add(*itemFriendExtendRequest_, *content_);
      screens::requireChild<engine::Text>(row, "Name", "Name")->setText(request->friendName);
      ButtonExtension::AddEventListener<Ref<Friend>>(
          *screens::requireChild<engine::Button>(row, "Icon_Accept", "Icon_Accept"), request,
          [this](const Ref<Friend>& f) { Accept(f); });
      ButtonExtension::AddEventListener<Ref<Friend>>(
          *screens::requireChild<engine::Button>(row, "Icon_Decline", "Icon_Decline"), request,
          [this](const Ref<Friend>& f) { Decline(f); });
    }
  }
  itemFriendExtend_->setActive(false);
  itemFriendExtendRequest_->setActive(false);
}

void ExtendFriendController::clearContent() { rows_.clear(); }

// Row buttons.

void ExtendFriendController::Accept(const Ref<Friend>& request) {
  log::debugf("Accept Item clicked: {}", request->id);
  store_->acceptFriendExtend(request->id);
}

void ExtendFriendController::Decline(const Ref<Friend>& request) {
  log::debugf("Decline Item clicked: {}", request->id);
  store_->rejectFriendExtend(request->id);
}

void ExtendFriendController::Message(int index) {
  log::debugf("Message Item clicked: {}", index);
  showFeatureDialog();
}

void ExtendFriendController::Document(int index) {
  log::debugf("Document Item clicked: {}", index);
  if (!shownFriends_ || index < 0 || index >= static_cast<int>(shownFriends_->size()) || !(*shownFriends_)[index]) {
    return;
  }
  card_.show(*(*shownFriends_)[index]);
}

void ExtendFriendController::More(int index) {
  log::debugf("More Item clicked: {}", index);
  showFeatureDialog();
}

void ExtendFriendController::showFeatureDialog() { dialogFeature_->setActive(true); }

void ExtendFriendController::ShowDialogError(const std::string& message) {
  log::debugf("dialogError {}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
