#pragma once

#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"
#include "screens/ClickSubscriptions.hpp"

#include <optional>
#include <string_view>

namespace ff {

class ChangeButtonSprite;
class HomeDialogStore;
class LandDialogStore;
class PVEDialogStore;
class RewardDialogStore;

// The base of the panels of the home, land, arena and chest screens. A panel closes itself by
// clearing its flags in the panel flag stores (so the screen that carries it hides it and its
// opening button opens it again at once) and hiding its object. A panel carried by several screens
// (the warrior panel, the inventory, the profile) clears its flag in each of their stores.
//
// A panel controller names its class; the layout may also place this base on its own, naming the
// panel class in the setting "panel", for a panel whose own controller is not there yet. Escape
// closes the frontmost open panel as a tap on its backdrop would.
class DialogController : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "DialogController";

  // The panel classes and the flags each one clears when it closes.
  enum class Panel {
    Inventory,
    Shop,
    Profile,
    ZendrikWarrior,
    Setting,
    LevelUpgrade,
    WareHouse,
    OutOfEnergy,
    UpgradeLevelUser,
    RewardResult,
    Crafting,
  };
  // The class name of a panel ("InventoryDialogController"), and back.
  static std::string_view className(Panel panel);
  static std::optional<Panel> panelNamed(std::string_view className);

  DialogController() = default;
  explicit DialogController(Panel panel) : panel_(panel) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  void configure(const engine::Settings& settings) override;
  bool wantsUpdate() const override { return false; }

  // Clears the panel's flags, gives the close button its normal look and hides the panel.
  virtual void CloseDialog();

  Panel panel() const { return panel_; }

  // A tap on the panel's own picture (the dimmed backdrop) closes it.
  void onPointerClick(const engine::PointerEvent& event) override;

 protected:
  void onEnable() override;
  void onDestroy() override;
  // A panel opened on top of this one (a confirmation): while it shows, Escape taps its
  // backdrop, the child of `subPanel` called `backdrop`, as a tap beside its body does.
  void closeOnBack(engine::GameObject& subPanel, std::string_view backdrop);

  HomeDialogStore* homeDialogStore_ = nullptr;
  PVEDialogStore* pveDialogStore_ = nullptr;
  LandDialogStore* landDialogStore_ = nullptr;
  RewardDialogStore* rewardDialogStore_ = nullptr;
  engine::Handle<ChangeButtonSprite> close_;

 private:
  void clearFlags();

  Panel panel_ = Panel::Setting;
  bool subscribed_ = false;
  ClickSubscriptions clicks_;
};

}  // namespace ff
