#include "screens/panels/LevelUpgradeDialogController.hpp"

#include "log/Log.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/RefBinder.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/UpgradeCharacterStore.hpp"

#include <fmt/format.h>

namespace ff {

void LevelUpgradeDialogController::inject(Container& container) {
  DialogController::inject(container);
  upgradeCharacterStore_ = &container.get<UpgradeCharacterStore>();
  characterMainStore_ = &container.get<CharacterMainStore>();
}

void LevelUpgradeDialogController::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("upgrade", upgrade_);
  refs.bind("discard", discard_);
  refs.bind("content", content_);
  refs.bind("disabled", disabled_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
}

void LevelUpgradeDialogController::onEnable() {
  DialogController::onEnable();
  if (started_) return;
  started_ = true;
  clicks_.add(upgrade_, [this] { Upgrade(); });
  clicks_.add(discard_, [this] { Discard(); });
  // The dialog's own picture is the backdrop (the base closes the dialog on a tap); the body takes taps.
  screens::requireChild<engine::Image>(gameObject(), "Level_Upgrade_BG", "Level_Upgrade_BG")->setTakesClicks(true);
  showExperience();

  // On the state object's lifetime and on this controller's. The upgrade is forgotten once taken
  // in: the store keeps an earlier success while a new call runs, and the dialog of a later visit
  // to the home screen must not take the same answer in again over a main warrior chosen since.
  screens::watchOutcome(*upgradeCharacterStore_, lifetime(),
                        {.loading = loading_, .dialogError = dialogError_, .logsErrors = true},
                        "updateLeveCharacterState", [this] {
                          characterMainStore_->takeUpgraded(upgradeCharacterStore_->State.Warrior.get());
                          upgradeCharacterStore_->forgetUpgrade();
                          // Closed through its flag, so that the level-up button opens it again.
                          CloseDialog();
                        });
}

void LevelUpgradeDialogController::onDestroy() {
  DialogController::onDestroy();
  clicks_.clear();
}

void LevelUpgradeDialogController::showExperience() {
  const Ref<WarriorModel>& main = characterMainStore_->State.Warrior.peek();
  // Without a main warrior there is nothing to upgrade, and the layout's text stays.
  const bool enough = main && main->expPoint >= main->levelUpEpx;
  if (main && enough) {
    content_->setText(
        fmt::format("Your Exp Point\n{} / {}\nYou can upgrade the warrior's level", main->expPoint, main->levelUpEpx));
  } else if (main) {
    content_->setText(fmt::format("Your Exp Point\n{} / {}\nYou cannot upgrade the warrior's level yet", main->expPoint,
                                  main->levelUpEpx));
  }
  upgrade_->setInteractable(enough);
  disabled_->setActive(!enough);
}

void LevelUpgradeDialogController::Upgrade() {
  if (const Ref<WarriorModel>& main = characterMainStore_->State.Warrior.peek()) {
    upgradeCharacterStore_->upgradeCharacter(main->uniqueNumber);
  }
}

void LevelUpgradeDialogController::Discard() { homeDialogStore_->HideLevelUpdate(); }

void LevelUpgradeDialogController::ShowDialogError(const std::string& message) {
  log::debugf("dialogError {}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
