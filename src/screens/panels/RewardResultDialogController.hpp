#pragma once

#include "async/Task.hpp"
#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/panels/DialogController.hpp"

#include <memory>

namespace ff {

class RewardChestStore;

// The result dialog of a chest opening, on the chest screen (`resultRewad`), with the result slots
// (`group`) that the chest's opening effect fills. Its OK button (`btnOk`) stays hidden for the
// first 2 s each time the dialog shows, so a reward is seen before it can be dismissed. OK closes
// the dialog (ClosePopup): both openings' outcomes are forgotten, the result flag drops, the
// slots hide and both chests go back to their places. Its body ("Reward_Result_BG") takes taps
// and does nothing with them, and the dimmed screen behind it does not close it.
class RewardResultDialogController final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "RewardResultDialogController";

  RewardResultDialogController() : DialogController(Panel::RewardResult) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  void ClosePopup();
  // Hides OK and shows it again after 2 s of game time.
  void WaitForTime();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  async::Task<void> showOkLater();

  RewardChestStore* rewardChestStore_ = nullptr;

  // Set in the layout.
  engine::Handle<engine::GameObject> group_;
  engine::Handle<engine::Button> btnOk_;
  engine::Handle<engine::GameObject> boxRed_;
  engine::Handle<engine::GameObject> boxPurple_;

  // Ends when the dialog hides, so a wait of an earlier showing never shows OK early.
  std::unique_ptr<reactive::Lifetime> guard_;
  ClickSubscriptions clicks_;
  bool started_ = false;
};

}  // namespace ff
