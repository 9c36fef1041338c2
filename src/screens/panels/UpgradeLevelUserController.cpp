/*
 * Sends the player's level upgrade and reacts to its outcome. A tap on the upgrade button takes
 * the land id from the first plot held by the land store and passes it to the upgrade store. The
 * dialog does not close at the tap: the reaction made at the first opening waits for that store's
 * outcome and closes it on success. Closing goes through landDialogStore_, a member of the base
 * class.
 */
#include "screens/panels/UpgradeLevelUserController.hpp"

#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "log/Log.hpp"
#include "screens/OutcomeReaction.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/LandStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/UpgradeLevelUserStore.hpp"
#include "widgets/ChangeButtonSprite.hpp"

namespace ff {

void UpgradeLevelUserController::inject(Container& container) {
  DialogController::inject(container);
  upgradeLevelUserStore_ = &container.get<UpgradeLevelUserStore>();
  profileStore_ = &container.get<ProfileStore>();
  landStore_ = &container.get<LandStore>();
}

// The strings are the names the template's references are looked up by, so renaming a field must
// leave them alone.
void UpgradeLevelUserController::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("upgrade", upgrade_);
  refs.bind("discard", discard_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
  refs.bind("content", content_);
  refs.bind("dialogUpgradeLv", dialogUpgradeLv_);
}

void UpgradeLevelUserController::onEnable() {
  DialogController::onEnable();  // the close button and the backdrop
  // Passing here a second time would add the click handlers and the reaction again, and one tap
  // would then send two upgrades.
  if (resolved_) return;
  resolved_ = true;
  clicks_.add(upgrade_, [this] { Upgrade(); });
  clicks_.add(discard_, [this] { Discard(); });
  // A success is taken in once and then forgotten: the outcome outlives this screen, and a dialog
  // made on a later visit must not take the same upgrade in again and close as it opens.
  screens::watchOutcome(*upgradeLevelUserStore_, lifetime(), {loading_, dialogError_}, "updateLeveCharacterState",
                        [this] {
                          upgradeLevelUserStore_->forgetUpgrade();
                          profileStore_->getProfile();
                          landDialogStore_->HideLvUpgradeLand();
                        });
}

void UpgradeLevelUserController::onDestroy() {
  clicks_.clear();
  DialogController::onDestroy();
}

void UpgradeLevelUserController::Upgrade() {
  const Ref<DataLandModel>& land = landStore_->State.DataLand.peek();
  // The land, its plot list and the first plot can each be absent, and each is checked before the
  // next is reached through it. Without them the tap sends nothing.
  if (!land || !land->userPlots || land->userPlots->empty() || !land->userPlots->front()) return;
  const int userLandId = land->userPlots->front()->userLandId;
  log::debugf("userLandId {}", userLandId);
  upgradeLevelUserStore_->upgradeLevel(userLandId);
}

// Closes the dialog only; an upgrade already sent is not called back.
void UpgradeLevelUserController::Discard() { landDialogStore_->HideLvUpgradeLand(); }

void UpgradeLevelUserController::ShowDialogError(const std::string& message) {
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
