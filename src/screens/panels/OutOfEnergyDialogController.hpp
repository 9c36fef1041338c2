#pragma once

#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Listeners.hpp"
#include "engine/Text.hpp"
#include "screens/panels/DialogController.hpp"

#include <optional>
#include <string>

namespace ff {

class CharacterMainStore;
class WarriorStore;

// The out-of-energy dialog: one template that the arena and the combat screen carry. Yes
// recharges the main warrior, No closes the dialog.
//
// The yes-button is bound to one warrior at a time: each opening binds it to the main warrior of
// that moment, and reopening it for the same warrior binds nothing more, so one tap sends one
// recharge, and after the main warrior changed the button recharges the new one only.
//
// The reaction "WarriorRechageState" finishes a recharge: the main warrior becomes a copy with the
// new energy, the dialog closes and the recharged record is forgotten; a failure shows the
// dialog's error dialog and empties the message. The dialog closes through the panel base on both
// screens: the arena shows it from its panel flag, the combat screen opens it directly.
class OutOfEnergyDialogController final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "OutOfEnergyDialogController";

  OutOfEnergyDialogController() : DialogController(Panel::OutOfEnergy) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  void Recharge(const std::string& unique);

  const std::string& lastUniqueNumber() const { return lastUniqueNumber_; }
  bool isEventRegistered() const { return isEventRegistered_; }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void bindYesToMainWarrior();
  void watchRecharge();

  WarriorStore* warriorStore_ = nullptr;
  CharacterMainStore* characterMainStore_ = nullptr;

  // Set in the template.
  engine::Handle<engine::Button> buttonYes_;
  engine::Handle<engine::Button> buttonNo_;
  engine::Handle<engine::GameObject> EnergyDialog_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::Text> numberEnergy_;

  std::string lastUniqueNumber_;
  bool isEventRegistered_ = false;
  std::optional<engine::ListenerId> yesListener_;
  bool firstActivation_ = true;
  ClickSubscriptions clicks_;
};

}  // namespace ff
