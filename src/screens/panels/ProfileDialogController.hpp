#pragma once

#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "models/WarriorModels.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/panels/DialogController.hpp"

#include <vector>

namespace ff {

class HistoryMatchStore;
class ImageDownloader;
class ProfileStore;
class RankUserStore;

// The profile dialog: one template that the home, arena and land screens carry. It shows the
// player's picture, a gold badge for each level reached, the place in the user ranking and the
// match history. It closes on all three screens at once, by its close button or a tap on the
// backdrop; its body ("Profile_BG") takes taps.
//
// The history rows are built once per dialog, from the first non-empty history it sees: the row
// template is used up by that, so later history results add no rows and clear none.
class ProfileDialogController final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "ProfileDialogController";

  // The gold look of a badge the player has reached.
  static constexpr std::string_view kGoldBadge = "Sprites/Icon_Badge_Gold";

  ProfileDialogController() : DialogController(Panel::Profile) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  // Builds the history rows under gameParent, in the list's order; an empty list does nothing.
  void CreateListMatchHistory(const std::vector<Ref<HistoryMatchModel>>& list);
  void Info(int i);
  void ShowDialogError(const std::string& message);

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void createReactions();
  void showBadges(int level);
  void fillRow(engine::GameObject& row, const HistoryMatchModel& match, int index);

  ProfileStore* profileStore_ = nullptr;
  RankUserStore* rankUserStore_ = nullptr;
  HistoryMatchStore* historyMatchStore_ = nullptr;
  ImageDownloader* imageDownloader_ = nullptr;  // none in a client without a picture cache

  // Set in the template.
  engine::Handle<engine::GameObject> itemMatchHistory_;  // the history row template
  engine::Handle<engine::GameObject> gameParent_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::Text> rankUser_;
  engine::Handle<engine::GameObject> listBadge_;  // its children "Badge1" … "BadgeN", in order
  engine::Handle<engine::Image> imgUser_;
  engine::Handle<engine::Image> avatar_;
  engine::Handle<engine::Image> circleAvatar_;
  engine::Handle<engine::Image> avatarUser_;
  engine::Handle<engine::Image> body_;  // "Profile_BG"

  bool resolved_ = false;
  bool historyBuilt_ = false;
  ClickSubscriptions clicks_;  // the rows' "Icon_Info"
};

}  // namespace ff
