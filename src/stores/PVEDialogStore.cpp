/*
 * Switches the arena panels by setting flags on the current flag object. Showing a panel leaves
 * the others as they are, except for the inventory.
 */
#include "stores/PVEDialogStore.hpp"

namespace ff {

void PVEDialogStore::ShowProfilePVE() { flags().IsShowProfileDialogPVE = true; }
void PVEDialogStore::HideProfilePVE() { flags().IsShowProfileDialogPVE = false; }
void PVEDialogStore::ShowChangeNamePVE() { flags().IsShowChangeNameDialogPVE = true; }
void PVEDialogStore::HideChangeNamePVE() { flags().IsShowChangeNameDialogPVE = false; }
void PVEDialogStore::ShowCharacterPVE() { flags().IsShowCharacterDialogPVE = true; }
void PVEDialogStore::HideCharacterPVE() { flags().IsShowCharacterDialogPVE = false; }

// The inventory flag rises before the warrior flag falls, so the two are not both down in between.
// Hiding the inventory later does not bring the warrior panel back.
void PVEDialogStore::ShowInventoryPVE() {
  flags().IsShowInventoryDialogPVE = true;
  flags().IsShowCharacterDialogPVE = false;
}
void PVEDialogStore::HideInventoryPVE() { flags().IsShowInventoryDialogPVE = false; }

void PVEDialogStore::ShowEnergyPVE() { flags().IsShowEnergyDialogPVE = true; }
void PVEDialogStore::HideEnergyPVE() { flags().IsShowEnergyDialogPVE = false; }

void PVEDialogStore::ResetState() { state_.replace(); }

}  // namespace ff
