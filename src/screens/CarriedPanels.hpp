#pragma once

#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"

#include <string_view>

namespace ff {

class LandDialogStore;
class PVEDialogStore;

// The shared panels that the land and arena screens carry, wired as their screens wire them: the
// warrior panel and the change-name dialog it renames through, each visible while its flag in the
// screen's panel flag store is true (the reaction "land dialog" or "pve dialog"), the change-name
// dialog closing on this screen and showing a rename's outcome in the screen's busy indicator and
// error dialog. The layout names the screen ("screen": "Land" or "PVE") and its objects by that
// screen's own fields: `zendrikWarrior` and `dialogChangeNameCharacter` on the land screen,
// `WarriorDialog` and `changeNameDialog` on the arena screen, and `loading` and `dialogError`.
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
  Screen screen_ = Screen::Land;
  LandDialogStore* landDialogStore_ = nullptr;
  PVEDialogStore* pveDialogStore_ = nullptr;

  engine::Handle<engine::GameObject> warriorPanel_;
  engine::Handle<engine::GameObject> changeNameDialog_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;
  bool started_ = false;
};

}  // namespace ff
