#pragma once

#include "reactive/State.hpp"
#include "stores/FlagStateHolder.hpp"

namespace ff {

// Which panels of the land screen are visible. All flags start false.
struct LandDialogState : reactive::State<> {
  using State::State;
  reactive::Observable<bool> IsShowCharacterDialogLand{this, false};
  reactive::Observable<bool> IsShowInventoryDialogLand{this, false};
  reactive::Observable<bool> IsShowProfileDialogLand{this, false};
  reactive::Observable<bool> IsShowChangeNameDialogLand{this, false};
  reactive::Observable<bool> IsShowWareHouseDialogLand{this, false};
  reactive::Observable<bool> IsShowLvUpgradeDialogLand{this, false};
};

// Opens and closes the land screen's panels. Opening the inventory closes the warrior panel, from
// which it is opened.
class LandDialogStore {
 public:
  LandDialogStore() = default;
  LandDialogStore(const LandDialogStore&) = delete;
  LandDialogStore& operator=(const LandDialogStore&) = delete;

  // The current flag object; a screen reads it anew each time it becomes active.
  const LandDialogState& State() const { return state_.current(); }

  void ShowProfileLand();
  void HideProfileLand();
  void ShowChangeNameLand();
  void HideChangeNameLand();
  void ShowCharacterLand();
  void HideCharacterLand();
  void ShowInventoryLand();
  void HideInventoryLand();
  void ShowWareHouseLand();
  void HideWareHouseLand();
  void ShowLvUpgradeLand();
  void HideLvUpgradeLand();
  // Replaces the flag object with a new one, all panels closed; reactions on the old one stop.
  void ResetState();

 private:
  LandDialogState& flags() { return state_.current(); }

  reactive::Lifetime lifetime_;
  FlagStateHolder<LandDialogState> state_{lifetime_};
};

}  // namespace ff
