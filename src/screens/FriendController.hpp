#pragma once

#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"
#include "models/ShopModels.hpp"
#include "screens/OutcomeReaction.hpp"
#include "screens/RowList.hpp"

#include <string>
#include <vector>

namespace ff {

class FriendStore;

// The friends list with each friend's online state, on the home screen's `listFriend`. It shows
// what FriendStore holds (read at loading and again on the server's "reloadFriends" push) and
// sends no request itself. The rows are copies of `itemFriend` in `content`; a list that comes
// back empty leaves the rows shown before, and a failure shows the panel's own error dialog.
class FriendController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "FriendController";

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  // Rebuilds the rows from `friends`, in their order.
  void CreateListFriend(const Ref<std::vector<Ref<Friend>>>& friends);
  // Destroys every row this panel built.
  void clearContent();
  void ShowDialogError(const std::string& message);


 protected:
  void onEnable() override;

 private:
  FriendStore* friendStore_ = nullptr;

  // Set in the layout, inside the panel.
  engine::Handle<engine::GameObject> itemFriend_;
  engine::Handle<engine::GameObject> content_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::GameObject> loading_;

  screens::RowList rows_;
  bool started_ = false;
};

}  // namespace ff
