#pragma once

#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Listeners.hpp"
#include "engine/Text.hpp"
#include "screens/panels/DialogController.hpp"

#include <string>
#include <string_view>

namespace ff {

class GraftPartEggStore;

// The egg crafting panel of the home screen: the fee and the number of egg parts held, asked for
// each time the panel opens, and the craft button, bound to the egg-part item of the latest
// answer by exactly one listener. A crafting closes the panel either way: a success shows the
// screen's success dialog, a failure the screen's error dialog (both outside the panel, which is
// closed by then).
//
// Its reactions, made at the first opening, live as long as the egg store's state objects and
// this panel.
class CraftingDialogController final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "CraftingDialogController";

  CraftingDialogController() : DialogController(Panel::Crafting) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  void CraftingEgg(int itemId);
  void ShowDialogError(const std::string& message);

  const engine::Handle<engine::Button>& buttonCrafting() const { return buttonCrafting_; }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void createReactions();
  void showFee();

  GraftPartEggStore* graftPartEggStore_ = nullptr;

  // Set in the layout.
  engine::Handle<engine::Button> buttonCrafting_;
  engine::Handle<engine::Text> fee_;
  engine::Handle<engine::Text> quantity_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::GameObject> successDialog_;
  engine::Handle<engine::Text> countPartEgg_;  // shown as the layout has it

  bool started_ = false;
};

}  // namespace ff
