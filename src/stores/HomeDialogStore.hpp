#pragma once

#include "reactive/State.hpp"
#include "stores/FlagStateHolder.hpp"

namespace ff {

// Which panels of the home screen are visible. All flags start false.
struct HomeDialogState : reactive::State<> {
  using State::State;
  reactive::Observable<bool> IsShowMenu{this, false};
  reactive::Observable<bool> IsShowProfileDialog{this, false};
  reactive::Observable<bool> IsShowChangeNameDialog{this, false};
  reactive::Observable<bool> IsShowCharacterDialog{this, false};
  reactive::Observable<bool> IsShowLevelUpgrade{this, false};
  reactive::Observable<bool> IsShowInventoryDialog{this, false};
  reactive::Observable<bool> IsShowSettingDialog{this, false};
  reactive::Observable<bool> IsShowShopDialog{this, false};
  reactive::Observable<bool> IsShowCrafting{this, false};
  reactive::Observable<bool> IsShowPurchaseShopDialog{this, false};
  reactive::Observable<bool> IsShowConfirmPurchaseShopDialog{this, false};
  reactive::Observable<bool> IsShowFriend{this, false};
  reactive::Observable<bool> IsShowFriendExtend{this, false};
};

// Opens and closes the home screen's panels. Opening the inventory, settings, shop or crafting
// panel also closes the option menu; every other panel opens without closing the rest.
class HomeDialogStore {
 public:
  HomeDialogStore() = default;
  HomeDialogStore(const HomeDialogStore&) = delete;
  HomeDialogStore& operator=(const HomeDialogStore&) = delete;

  // The current flag object; a screen reads it anew each time it becomes active.
  const HomeDialogState& State() const { return state_.current(); }

  void ToggleMenu();
  void ShowMenu();
  void HideMenu();
  void ShowProfile();
  void HideProfile();
  void ShowChangeName();
  void HideChangeName();
  void ShowCharacter();
  void HideCharacter();
  void ShowLevelUpdate();
  void HideLevelUpdate();
  void ShowInventory();
  void HideInventory();
  void ShowSetting();
  void HideSetting();
  void ShowShop();
  void HideShop();
  void ShowPurchaseShop();
  void HidePurchaseShop();
  void ShowConfirmPurchaseShop();
  void HideConfirmPurchaseShop();
  void ShowCrafting();
  void HideCrafting();
  // Replaces the flag object with a new one, all panels closed; reactions on the old one stop.
  void ResetState();

 private:
  HomeDialogState& flags() { return state_.current(); }

  reactive::Lifetime lifetime_;
  FlagStateHolder<HomeDialogState> state_{lifetime_};
};

}  // namespace ff
