#pragma once

#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"

#include <string_view>

namespace ff {

class LandDialogStore;
class PVEDialogStore;

// The panel-flag reaction of the land and arena screens ("land dialog", "pve dialog") for the
// panels they carry so far, each visible exactly while its flag is true, until the screen's own
// controller shows them. It sits on the screen's root object; the layout names the screen
// ("screen": "Land" or "PVE") and binds the panels it has, by the screen's own field names:
// `dialogProfile`, `zendrikWarrior`, `levelUpgrade`, `inventoryDialog`, `wareHouse` and
// `dialogChangeNameCharacter` on the land screen; `dialogProfile`, `inventoryDialog`,
// `WarriorDialog`, `changeNameDialog` and `EnergyDialog` on the arena screen.
//
// A carried change-name dialog is wired as its screen wires it: it closes on this screen and shows
// a rename's outcome in the screen's `loading` and `dialogError`; a carried warrior panel renames
// through it.
class CarriedPanels final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "CarriedPanels";

  enum class Screen { Land, PVE };

  void inject(Container& container);
  void configure(const engine::Settings& settings) override;
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

 protected:
  void onEnable() override;

 private:
  void wireChangeName();

  Screen screen_ = Screen::Land;
  LandDialogStore* landDialogStore_ = nullptr;
  PVEDialogStore* pveDialogStore_ = nullptr;

  engine::Handle<engine::GameObject> dialogProfile_;
  engine::Handle<engine::GameObject> warriorPanel_;  // zendrikWarrior, WarriorDialog
  engine::Handle<engine::GameObject> levelUpgrade_;  // the land screen's player level upgrade
  engine::Handle<engine::GameObject> inventoryDialog_;
  engine::Handle<engine::GameObject> wareHouse_;
  engine::Handle<engine::GameObject> changeNameDialog_;  // dialogChangeNameCharacter, changeNameDialog
  engine::Handle<engine::GameObject> energyDialog_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;
  bool started_ = false;
};

}  // namespace ff
