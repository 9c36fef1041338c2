#include "stores/HomeDialogStore.hpp"

namespace ff {

// The toggle reads without subscribing: called from a reaction body it must not make that reaction
// depend on the menu it flips.
void HomeDialogStore::ToggleMenu() { State().IsShowMenu = !State().IsShowMenu.peek(); }
void HomeDialogStore::ShowMenu() { State().IsShowMenu = true; }
void HomeDialogStore::HideMenu() { State().IsShowMenu = false; }
void HomeDialogStore::ShowProfile() { State().IsShowProfileDialog = true; }
void HomeDialogStore::HideProfile() { State().IsShowProfileDialog = false; }
void HomeDialogStore::ShowChangeName() { State().IsShowChangeNameDialog = true; }
void HomeDialogStore::HideChangeName() { State().IsShowChangeNameDialog = false; }
void HomeDialogStore::ShowCharacter() { State().IsShowCharacterDialog = true; }
void HomeDialogStore::HideCharacter() { State().IsShowCharacterDialog = false; }
void HomeDialogStore::ShowLevelUpdate() { State().IsShowLevelUpgrade = true; }
void HomeDialogStore::HideLevelUpdate() { State().IsShowLevelUpgrade = false; }

void HomeDialogStore::ShowInventory() {
  State().IsShowInventoryDialog = true;
  State().IsShowMenu = false;
}
void HomeDialogStore::HideInventory() { State().IsShowInventoryDialog = false; }

void HomeDialogStore::ShowSetting() {
  State().IsShowSettingDialog = true;
  State().IsShowMenu = false;
}
void HomeDialogStore::HideSetting() { State().IsShowSettingDialog = false; }

void HomeDialogStore::ShowShop() {
  State().IsShowShopDialog = true;
  State().IsShowMenu = false;
}
void HomeDialogStore::HideShop() { State().IsShowShopDialog = false; }

void HomeDialogStore::ShowPurchaseShop() { State().IsShowPurchaseShopDialog = true; }
void HomeDialogStore::HidePurchaseShop() { State().IsShowPurchaseShopDialog = false; }
void HomeDialogStore::ShowConfirmPurchaseShop() { State().IsShowConfirmPurchaseShopDialog = true; }
void HomeDialogStore::HideConfirmPurchaseShop() { State().IsShowConfirmPurchaseShopDialog = false; }

void HomeDialogStore::ShowCrafting() {
  State().IsShowCrafting = true;
  State().IsShowMenu = false;
}
void HomeDialogStore::HideCrafting() { State().IsShowCrafting = false; }

void HomeDialogStore::ResetState() { state_.replace(); }

}  // namespace ff
