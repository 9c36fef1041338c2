#include "stores/PVEDialogStore.hpp"

namespace ff {

void PVEDialogStore::ShowProfilePVE() { State().IsShowProfileDialogPVE = true; }
void PVEDialogStore::HideProfilePVE() { State().IsShowProfileDialogPVE = false; }
void PVEDialogStore::ShowChangeNamePVE() { State().IsShowChangeNameDialogPVE = true; }
void PVEDialogStore::HideChangeNamePVE() { State().IsShowChangeNameDialogPVE = false; }
void PVEDialogStore::ShowCharacterPVE() { State().IsShowCharacterDialogPVE = true; }
void PVEDialogStore::HideCharacterPVE() { State().IsShowCharacterDialogPVE = false; }

void PVEDialogStore::ShowInventoryPVE() {
  State().IsShowInventoryDialogPVE = true;
  State().IsShowCharacterDialogPVE = false;
}
void PVEDialogStore::HideInventoryPVE() { State().IsShowInventoryDialogPVE = false; }

void PVEDialogStore::ShowEnergyPVE() { State().IsShowEnergyDialogPVE = true; }
void PVEDialogStore::HideEnergyPVE() { State().IsShowEnergyDialogPVE = false; }

void PVEDialogStore::ResetState() { state_.replace(); }

}  // namespace ff
