#include "screens/CarriedPanels.hpp"

#include "engine/LayoutError.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Settings.hpp"
#include "screens/PanelVisibility.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ChangeNameDialogController.hpp"
#include "screens/panels/ZendrikWarriorDialogControllere.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/PVEDialogStore.hpp"

#include <string>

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
    throw engine::LayoutError(settings.where() + ": screen: \"Land\" or \"PVE\", not \"" + screen + "\"");
  }
}

void CarriedPanels::declareRefs(engine::RefBinder& refs) {
  if (screen_ == Screen::Land) {
    refs.bind("zendrikWarrior", warriorPanel_);
    refs.bind("dialogChangeNameCharacter", changeNameDialog_);
  } else {
    refs.bind("WarriorDialog", warriorPanel_);
    refs.bind("changeNameDialog", changeNameDialog_);
  }
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
}

void CarriedPanels::onEnable() {
  if (started_) return;
  started_ = true;
  const bool land = screen_ == Screen::Land;
  auto changeName = screens::requireComponent<ChangeNameDialogController>(
      *changeNameDialog_, land ? "dialogChangeNameCharacter" : "changeNameDialog");
  auto warriors =
      screens::requireComponent<ZendrikWarriorDialogControllere>(*warriorPanel_, land ? "zendrikWarrior" : "WarriorDialog");
  changeName->carry({.screen = land ? ChangeNameDialogController::Screen::Land : ChangeNameDialogController::Screen::PVE,
                     .outcome = {.loading = loading_, .dialogError = dialogError_}});
  warriors->carry(changeName);

  // The screen's current flag object, taken now: one left with ResetState comes back to a fresh one.
  if (land) {
    const LandDialogState& flags = landDialogStore_->State();
    screens::watchPanels(flags, lifetime(),
                         {{warriorPanel_, &flags.IsShowCharacterDialogLand},
                          {changeNameDialog_, &flags.IsShowChangeNameDialogLand}},
                         "land dialog");
  } else {
    const PVEDialogState& flags = pveDialogStore_->State();
    screens::watchPanels(flags, lifetime(),
                         {{warriorPanel_, &flags.IsShowCharacterDialogPVE}, {changeNameDialog_, &flags.IsShowChangeNameDialogPVE}},
                         "pve dialog");
  }
}

}  // namespace ff
