/*
 * Opens and closes the home screen's panels by writing the boolean observables of the current flag
 * object; nothing is sent to the server. flags() looks that object up at each call, so after
 * ResetState the same methods write into the new one. Four of the Show methods also lower
 * IsShowMenu, and their Hide counterparts do not raise it again.
 */
#include "stores/HomeDialogStore.hpp"

namespace ff {

// The toggle reads without subscribing: called from a reaction body it must not make that reaction
// depend on the menu it flips.
void HomeDialogStore::ToggleMenu() { flags().IsShowMenu = !flags().IsShowMenu.peek(); }
void HomeDialogStore::ShowMenu() { flags().IsShowMenu = true; }
void HomeDialogStore::HideMenu() { flags().IsShowMenu = false; }
void HomeDialogStore::ShowProfile() { flags().IsShowProfileDialog = true; }
void HomeDialogStore::HideProfile() { flags().IsShowProfileDialog = false; }
void HomeDialogStore::ShowChangeName() { flags().IsShowChangeNameDialog = true; }
void HomeDialogStore::HideChangeName() { flags().IsShowChangeNameDialog = false; }
void HomeDialogStore::ShowCharacter() { flags().IsShowCharacterDialog = true; }
void HomeDialogStore::HideCharacter() { flags().IsShowCharacterDialog = false; }
void HomeDialogStore::ShowLevelUpdate() { flags().IsShowLevelUpgrade = true; }
void HomeDialogStore::HideLevelUpdate() { flags().IsShowLevelUpgrade = false; }

void HomeDialogStore::ShowInventory() {
  flags().IsShowInventoryDialog = true;
  // Lowered after the panel is raised, so a reaction that runs between the two writes sees both as
  // visible rather than neither.
  flags().IsShowMenu = false;
}
void HomeDialogStore::HideInventory() { flags().IsShowInventoryDialog = false; }

void HomeDialogStore::ShowSetting() {
  flags().IsShowSettingDialog = true;
  flags().IsShowMenu = false;
}
void HomeDialogStore::HideSetting() { flags().IsShowSettingDialog = false; }

void HomeDialogStore::ShowShop() {
  flags().IsShowShopDialog = true;
  flags().IsShowMenu = false;
}
void HomeDialogStore::HideShop() { flags().IsShowShopDialog = false; }

// Leaves IsShowShopDialog as it is, so hiding the purchase panel uncovers the shop if that was
// open.
void HomeDialogStore::ShowPurchaseShop() { flags().IsShowPurchaseShopDialog = true; }
void HomeDialogStore::HidePurchaseShop() { flags().IsShowPurchaseShopDialog = false; }
void HomeDialogStore::ShowConfirmPurchaseShop() { flags().IsShowConfirmPurchaseShopDialog = true; }
void HomeDialogStore::HideConfirmPurchaseShop() { flags().IsShowConfirmPurchaseShopDialog = false; }

void HomeDialogStore::ShowCrafting() {
  flags().IsShowCrafting = true;
  flags().IsShowMenu = false;
}
void HomeDialogStore::HideCrafting() { flags().IsShowCrafting = false; }

// A reference taken from State() earlier no longer names the current flags and must be fetched
// again.
void HomeDialogStore::ResetState() { state_.replace(); }

}  // namespace ff
