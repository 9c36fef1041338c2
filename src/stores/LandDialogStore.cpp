/*
 * Opens and closes the land screen's panels by writing the boolean observables of the current flag
 * object, which flags() looks up at each call so that writes after ResetState reach the new one.
 */
#include "stores/LandDialogStore.hpp"

namespace ff {

void LandDialogStore::ShowProfileLand() { flags().IsShowProfileDialogLand = true; }
void LandDialogStore::HideProfileLand() { flags().IsShowProfileDialogLand = false; }
void LandDialogStore::ShowChangeNameLand() { flags().IsShowChangeNameDialogLand = true; }
void LandDialogStore::HideChangeNameLand() { flags().IsShowChangeNameDialogLand = false; }
void LandDialogStore::ShowCharacterLand() { flags().IsShowCharacterDialogLand = true; }
void LandDialogStore::HideCharacterLand() { flags().IsShowCharacterDialogLand = false; }

void LandDialogStore::ShowInventoryLand() {
  flags().IsShowInventoryDialogLand = true;
  // The warrior panel is not brought back by HideInventoryLand; a caller that wants it again must
  // call ShowCharacterLand.
  flags().IsShowCharacterDialogLand = false;
}
void LandDialogStore::HideInventoryLand() { flags().IsShowInventoryDialogLand = false; }

void LandDialogStore::ShowWareHouseLand() { flags().IsShowWareHouseDialogLand = true; }
void LandDialogStore::HideWareHouseLand() { flags().IsShowWareHouseDialogLand = false; }
void LandDialogStore::ShowLvUpgradeLand() { flags().IsShowLvUpgradeDialogLand = true; }
void LandDialogStore::HideLvUpgradeLand() { flags().IsShowLvUpgradeDialogLand = false; }

void LandDialogStore::ResetState() { state_.replace(); }

}  // namespace ff
