#pragma once

#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "models/ShopModels.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/FriendCard.hpp"
#include "screens/OutcomeReaction.hpp"
#include "screens/RowList.hpp"

#include <string>
#include <vector>

namespace ff {

class FriendExtendStore;

// The extended friends panel on the home screen's `listFriendExtension`: two tabs, the accepted
// friends (`TabFriend`) and the requests waiting for the player's answer (`TabFriendRequest`),
// drawn into one container `content` from the row templates `itemFriendExtend` and
// `itemFriendExtendRequest`. A request row accepts or declines the request; after either the rows
// go at once and the requests are read again. A friend row's document button opens a card with
// the friend's name and online state; its chat and more buttons lead to the feature dialog, as
// those features are not there yet.
//
// Both list reactions stay on whichever tab is selected, so a list that arrives (the friends
// reloaded on the server's "reloadExtendFriends" push) redraws the container with its rows. A
// list that comes back empty leaves the rows shown before.
class ExtendFriendController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "ExtendFriendController";

  using Friends = Ref<std::vector<Ref<Friend>>>;

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  void TabFriendClick();
  void TabFriendRequestClick();
  void CreateListFriend(const Friends& friends);
  void CreateListFriendRequest(const Friends& requests);
  void Accept(const Ref<Friend>& request);
  void Decline(const Ref<Friend>& request);
  // The buttons of the friend row at `index` (0-based, in the order of the list shown).
  void Message(int index);
  void Document(int index);
  void More(int index);
  // Destroys every row this panel built.
  void clearContent();
  void ShowDialogError(const std::string& message);


 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void createReactions();
  void selectTab(bool friends);
  void showFeatureDialog();

  FriendExtendStore* store_ = nullptr;

  // Set in the layout, inside the panel.
  engine::Handle<engine::Button> tabFriend_;
  engine::Handle<engine::Button> tabFriendRequest_;
  engine::Handle<engine::GameObject> itemFriendExtend_;
  engine::Handle<engine::GameObject> itemFriendExtendRequest_;
  engine::Handle<engine::GameObject> content_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogFeature_;
  engine::Handle<engine::GameObject> friendCard_;

  screens::OutcomeView outcome_;
  screens::FriendCard card_;
  engine::Handle<engine::Image> tabFriendImage_;
  engine::Handle<engine::Image> tabFriendRequestImage_;
  screens::RowList rows_;
  Friends shownFriends_;  // the list the friend rows were built from, for Document(index)
  ClickSubscriptions clicks_;
  bool answersWatched_ = false;  // the answer reactions have had their first run
  bool started_ = false;
};

}  // namespace ff
