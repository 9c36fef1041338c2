#include "stores/LandDialogStore.hpp"

namespace ff {

void LandDialogStore::ShowProfileLand() { State().IsShowProfileDialogLand = true; }
void LandDialogStore::HideProfileLand() { State().IsShowProfileDialogLand = false; }
void LandDialogStore::ShowChangeNameLand() { State().IsShowChangeNameDialogLand = true; }
void LandDialogStore::HideChangeNameLand() { State().IsShowChangeNameDialogLand = false; }
void LandDialogStore::ShowCharacterLand() { State().IsShowCharacterDialogLand = true; }
void LandDialogStore::HideCharacterLand() { State().IsShowCharacterDialogLand = false; }

void LandDialogStore::ShowInventoryLand() {
  State().IsShowInventoryDialogLand = true;
  State().IsShowCharacterDialogLand = false;
}
void LandDialogStore::HideInventoryLand() { State().IsShowInventoryDialogLand = false; }

void LandDialogStore::ShowWareHouseLand() { State().IsShowWareHouseDialogLand = true; }
void LandDialogStore::HideWareHouseLand() { State().IsShowWareHouseDialogLand = false; }
void LandDialogStore::ShowLvUpgradeLand() { State().IsShowLvUpgradeDialogLand = true; }
void LandDialogStore::HideLvUpgradeLand() { State().IsShowLvUpgradeDialogLand = false; }

void LandDialogStore::ResetState() { state_.replace(); }

}  // namespace ff
