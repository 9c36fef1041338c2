#pragma once

#include "reactive/State.hpp"
#include "stores/FlagStateHolder.hpp"

namespace ff {

// Which panels of the arena screen are visible. All flags start false.
struct PVEDialogState : reactive::State<> {
  using State::State;
  reactive::Observable<bool> IsShowCharacterDialogPVE{this, false};
  reactive::Observable<bool> IsShowInventoryDialogPVE{this, false};
  reactive::Observable<bool> IsShowProfileDialogPVE{this, false};
  reactive::Observable<bool> IsShowChangeNameDialogPVE{this, false};
  reactive::Observable<bool> IsShowEnergyDialogPVE{this, false};
};

// Opens and closes the arena screen's panels. Opening the inventory closes the warrior panel, from
// which it is opened.
class PVEDialogStore {
 public:
  PVEDialogStore() = default;
  PVEDialogStore(const PVEDialogStore&) = delete;
  PVEDialogStore& operator=(const PVEDialogStore&) = delete;

  // The current flag object; a screen reads it anew each time it becomes active.
  const PVEDialogState& State() const { return state_.current(); }

  void ShowProfilePVE();
  void HideProfilePVE();
  void ShowChangeNamePVE();
  void HideChangeNamePVE();
  void ShowCharacterPVE();
  void HideCharacterPVE();
  void ShowInventoryPVE();
  void HideInventoryPVE();
  void ShowEnergyPVE();
  void HideEnergyPVE();
  // Replaces the flag object with a new one, all panels closed; reactions on the old one stop.
  void ResetState();

 private:
  PVEDialogState& flags() { return state_.current(); }

  reactive::Lifetime lifetime_;
  FlagStateHolder<PVEDialogState> state_{lifetime_};
};

}  // namespace ff
