#pragma once

#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Text.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/OutcomeReaction.hpp"
#include "screens/panels/DialogController.hpp"

#include <string>

namespace ff {

class CharacterMainStore;
class UpgradeCharacterStore;

// The level upgrade dialog of the main warrior, on the home screen. When first shown it tells
// the warrior's experience against what the next level needs ("Your Exp Point\n{0} / {1}\n…")
// and offers the upgrade (`upgrade`, with the `disabled` overlay hidden) only when there is
// enough; these stay as they were set when the dialog is shown again. The reaction
// "updateLeveCharacterState" takes a successful upgrade in as the main warrior (under the main
// warrior's own id) and closes the dialog; a failure shows in the dialog's own error dialog.
class LevelUpgradeDialogController final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "LevelUpgradeDialogController";

  LevelUpgradeDialogController() : DialogController(Panel::LevelUpgrade) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  // Raises the main warrior's level (nothing without a main warrior).
  void Upgrade();
  void Discard();
  void ShowDialogError(const std::string& message);

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void showExperience();

  UpgradeCharacterStore* upgradeCharacterStore_ = nullptr;
  CharacterMainStore* characterMainStore_ = nullptr;

  // Set in the template.
  engine::Handle<engine::Button> upgrade_;
  engine::Handle<engine::Button> discard_;
  engine::Handle<engine::Text> content_;
  engine::Handle<engine::GameObject> disabled_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;

  ClickSubscriptions clicks_;
  bool started_ = false;
};

}  // namespace ff
