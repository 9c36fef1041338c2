/*
 * Ties the panels a layout binds to the flags of one of two dialog stores. configure picks the
 * screen, and declareRefs depends on that choice for its field names, so it has to run second;
 * inject must have supplied the stores before onEnable. The first onEnable checks and wires the
 * change-name dialog, then hands the bound panels with their flags to watchPanels.
 */
#include "screens/CarriedPanels.hpp"

#include "engine/LayoutError.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "engine/Settings.hpp"
#include "screens/PanelVisibility.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ChangeNameDialogController.hpp"
#include "screens/panels/ZendrikWarriorDialogControllere.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/PVEDialogStore.hpp"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ff {

void CarriedPanels::inject(Container& container) {
  landDialogStore_ = &container.get<LandDialogStore>();
  pveDialogStore_ = &container.get<PVEDialogStore>();
}

void CarriedPanels::configure(const engine::Settings& settings) {
  const std::string screen = settings.text("screen");
  if (screen == "Land") {
    screen_ = Screen::Land;
  } else if (screen == "PVE") {
    screen_ = Screen::PVE;
  } else {
    // The match is exact, so "land" or an empty text also ends here instead of falling back to the
    // Land default of screen_.
    throw engine::LayoutError(settings.where() + ": screen: \"Land\" or \"PVE\", not \"" + screen + "\"");
  }
}

void CarriedPanels::declareRefs(engine::RefBinder& refs) {
  constexpr auto optional = engine::Need::Optional;
  refs.bind("dialogProfile", dialogProfile_, optional);
  refs.bind("inventoryDialog", inventoryDialog_, optional);
  // Both branches fill the same warriorPanel_ and changeNameDialog_ under different field names,
  // so the later code needs no second set of handles.
  if (screen_ == Screen::Land) {
    refs.bind("zendrikWarrior", warriorPanel_, optional);
    refs.bind("levelUpgrade", levelUpgrade_, optional);
    refs.bind("wareHouse", wareHouse_, optional);
    refs.bind("dialogChangeNameCharacter", changeNameDialog_, optional);
  } else {
    refs.bind("WarriorDialog", warriorPanel_, optional);
    refs.bind("changeNameDialog", changeNameDialog_, optional);
    refs.bind("EnergyDialog", energyDialog_, optional);
  }
  refs.bind("loading", loading_, optional);
  refs.bind("dialogError", dialogError_, optional);
}

void CarriedPanels::onEnable() {
  // Enabling the object again must not register a second reaction for the same panels.
  if (started_) return;
  started_ = true;
  wireChangeName();

  std::vector<screens::PanelFlag> panels;
  auto add = [&panels](const engine::Handle<engine::GameObject>& panel, const reactive::Observable<bool>& flag) {
    // An unbound panel gets no entry. The entry holds the flag's address, so the flag must be a
    // property of the state object itself, not a copy.
    if (panel) panels.push_back({panel, &flag});
  };
  // The screen's current flag object, taken now: a screen left with ResetState comes back to a
  // fresh one.
  if (screen_ == Screen::Land) {
    const LandDialogState& flags = landDialogStore_->State();
    add(dialogProfile_, flags.IsShowProfileDialogLand);
    add(warriorPanel_, flags.IsShowCharacterDialogLand);
    add(levelUpgrade_, flags.IsShowLvUpgradeDialogLand);
    add(inventoryDialog_, flags.IsShowInventoryDialogLand);
    add(wareHouse_, flags.IsShowWareHouseDialogLand);
    add(changeNameDialog_, flags.IsShowChangeNameDialogLand);
    screens::watchPanels(flags, lifetime(), std::move(panels), "land dialog");
  } else {
    const PVEDialogState& flags = pveDialogStore_->State();
    add(dialogProfile_, flags.IsShowProfileDialogPVE);
    add(inventoryDialog_, flags.IsShowInventoryDialogPVE);
    add(warriorPanel_, flags.IsShowCharacterDialogPVE);
    add(changeNameDialog_, flags.IsShowChangeNameDialogPVE);
    add(energyDialog_, flags.IsShowEnergyDialogPVE);
    screens::watchPanels(flags, lifetime(), std::move(panels), "pve dialog");
  }
}

void CarriedPanels::wireChangeName() {
  const bool land = screen_ == Screen::Land;
  // Every ref is optional to the binder, so combinations are checked here: no dialog and no
  // warrior panel is fine, a warrior panel alone is an error.
  if (!changeNameDialog_) {
    if (warriorPanel_) {
      throw std::runtime_error(scene().name() + ": " + gameObject().path() +
                               ": the warrior panel renames through a change-name dialog, and none is bound");
    }
    return;
  }
  const char* field = land ? "dialogChangeNameCharacter" : "changeNameDialog";
  // Needed only once a change-name dialog is bound; a layout without one may leave both out.
  if (!loading_ || !dialogError_) {
    throw std::runtime_error(scene().name() + ": " + gameObject().path() + ": " + field +
                             " shows a rename's outcome in the screen's loading and dialogError");
  }
  auto changeName = screens::requireComponent<ChangeNameDialogController>(*changeNameDialog_, field);
  changeName->carry({.screen = land ? ChangeNameDialogController::Screen::Land : ChangeNameDialogController::Screen::PVE,
                     .outcome = {.loading = loading_, .dialogError = dialogError_}});
  // The warrior panel receives the same controller that was just given its screen and outcome
  // widgets, which is why this comes after the dialog's own carry.
  if (warriorPanel_) {
    screens::requireComponent<ZendrikWarriorDialogControllere>(*warriorPanel_, land ? "zendrikWarrior" : "WarriorDialog")
        ->carry(changeName);
  }
}

}  // namespace ff
