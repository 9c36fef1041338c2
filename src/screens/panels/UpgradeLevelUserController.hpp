#pragma once

#include "engine/Handle.hpp"
#include "engine/Text.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/panels/DialogController.hpp"

namespace ff {

class ChangeButtonSprite;
class LandStore;
class ProfileStore;
class UpgradeLevelUserStore;

// The land screen's player level upgrade dialog. "upgrade" raises the player's level with the
// land of the first plot (nothing without a plot); "discard" closes the dialog. An upgrade that
// succeeds reads the profile again, for its new level, and closes the dialog; one that fails
// shows the dialog's error dialog.
class UpgradeLevelUserController final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "UpgradeLevelUserController";

  UpgradeLevelUserController() : DialogController(Panel::UpgradeLevelUser) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  void Upgrade();
  void Discard();
  void ShowDialogError(const std::string& message);

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  UpgradeLevelUserStore* upgradeLevelUserStore_ = nullptr;
  ProfileStore* profileStore_ = nullptr;
  LandStore* landStore_ = nullptr;

  // Set in the template.
  engine::Handle<ChangeButtonSprite> upgrade_;
  engine::Handle<ChangeButtonSprite> discard_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::Text> content_;            // layout text, left as it is
  engine::Handle<engine::GameObject> dialogUpgradeLv_;  // layout object, left as it is

  bool resolved_ = false;
  ClickSubscriptions clicks_;
};

}  // namespace ff
