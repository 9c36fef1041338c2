#pragma once

#include "async/Task.hpp"
#include "engine/Animator.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "models/FarmModels.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "stores/Container.hpp"

#include <memory>
#include <string>
#include <vector>

namespace ff {

class RewardChestStore;
class RewardDialogStore;

// The chest-opening effect, on a chest of the chest screen. clikshowbox() plays the opening:
//
//   shake ("shake" on the chest's own animator, the result slots hidden)
//     -> 1 s with the first light (vfx1)
//     -> the lid opens ("idle" on the chest, "open" on the lid's animator `animbox`, the chest sound)
//     -> 0.5 s later the second light (vfx2) and the slots (`item`) show.
//
// The timeline never waits for the server. The reactions "OneResultRewardState" and
// "listResultRewardState" fill the first slots of `item` ("Image_Item" the item's picture,
// "quantity" "x" and the number) whenever an opening's answer arrives, and raise the result flag
// for a failure too; "reward dialog" shows the result panel `resultBG` exactly while that flag is
// up. When the panel closes the chest goes back to rest (lights off, lid as it was at the start),
// so the next opening starts from a closed chest.
//
// The layout starts the opening from the open buttons it lists in `openButtons`; the chest
// screen's own controller calls the store for the same taps.
class openbox final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "openbox";
  // The result slots: the first children of `item`.
  static constexpr std::size_t kSlots = 5;

  void inject(Container& container);
  void configure(const engine::Settings& settings) override;
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  void clikshowbox();
  // After 2 s of game time, ShowDialogError(mess). For the layout; the effect does not call it.
  void WaitForTime(std::string mess);
  void ShowDialogError(const std::string& message);

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  async::Task<void> opening();
  async::Task<void> showErrorLater(std::string message);
  void createReactions();
  void fillSlot(std::size_t index, const Ref<OpenChestModel>& reward);
  void rest();

  RewardChestStore* rewardChestStore_ = nullptr;
  RewardDialogStore* rewardDialogStore_ = nullptr;

  // Set in the layout.
  engine::Handle<engine::Animator> animbox_;
  engine::Handle<engine::GameObject> vfx1_;
  engine::Handle<engine::GameObject> vfx2_;
  engine::Handle<engine::GameObject> item_;
  engine::Handle<engine::GameObject> resultBG_;
  engine::Handle<engine::GameObject> dialogError_;
  std::vector<engine::Handle<engine::Button>> openButtons_;
  std::string openSound_;  // played when the lid opens; none: silent

  // Taken when the effect starts.
  engine::Handle<engine::Animator> anim_;
  std::string lidAtRest_;

  // Ends with each new opening and at rest, so only the latest timeline runs.
  std::unique_ptr<reactive::Lifetime> timeline_;
  ClickSubscriptions clicks_;
  bool panelShown_ = false;
  bool started_ = false;
};

}  // namespace ff
