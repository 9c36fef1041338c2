/*
 * Runs a timed opening animation and, independently of it, shows opening results from store state.
 * A tap enters at clikshowbox, which resets lights and slots and spawns the opening coroutine; the
 * store's answers enter through the reactions made in createReactions, which raise the panel flag
 * and fill slots. The two paths meet only in the slot objects and the panel flag: lowering that
 * flag leads to rest, which stops whatever timeline is still running. Setup in onEnable has to
 * come first, since it finds the animator and records the lid state that rest goes back to.
 */
#include "screens/openbox.hpp"

#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "engine/Image.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "engine/Settings.hpp"
#include "engine/Text.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/RewardChestStore.hpp"
#include "stores/RewardDialogStore.hpp"
#include "tables/ItemImage.hpp"
#include "widgets/AudioManager.hpp"

#include <algorithm>
#include <string>

namespace ff {
namespace {

// What a slot shows for an item code that the picture table does not know.
constexpr const char* kUnknownItem = "Sprites/Reward/Item_Unknown";

}  // namespace

void openbox::inject(Container& container) {
  rewardChestStore_ = &container.get<RewardChestStore>();
  rewardDialogStore_ = &container.get<RewardDialogStore>();
}

void openbox::configure(const engine::Settings& settings) { openSound_ = settings.text("openSound"); }

void openbox::declareRefs(engine::RefBinder& refs) {
  refs.bind("animbox", animbox_);
  refs.bind("vfx1", vfx1_);
  refs.bind("vfx2", vfx2_);
  refs.bind("item", item_);
  refs.bind("resultBG", resultBG_);
  refs.bind("dialogError", dialogError_);
  refs.bind("openButtons", openButtons_, engine::Need::Optional);
}

void openbox::onEnable() {
  // Activation can happen repeatedly; without this guard each one would add another set of click
  // handlers and reactions.
  if (started_) return;
  started_ = true;
  anim_ = screens::requireComponent<engine::Animator>(gameObject(), "anim");
  // Read before any opening can play "open", so this is the closed state that rest() replays.
  lidAtRest_ = animbox_->currentState();
  for (const engine::Handle<engine::Button>& button : openButtons_) clicks_.add(button, [this] { clikshowbox(); });
  createReactions();
}

void openbox::onDestroy() { clicks_.clear(); }

void openbox::createReactions() {
  // On the state objects' lifetimes and on this effect's, so none runs after the chest is gone.
  // None has an error handler: an error inside one is logged with its name.
  const OpenOneChestState& one = rewardChestStore_->OneChestState;
  reactive::reaction(
      one.Lifetime(), lifetime(),
      [this, &one] {
        const std::optional<bool> outcome = one.Success.get();
        if (!outcome) return;
        if (!*outcome) {
          rewardDialogStore_->ShowResultReward();
          return;
        }
        // A success whose reward is still null changes nothing: the panel is raised only once
        // there is something to put in slot 0.
        if (const Ref<OpenChestModel>& reward = one.OpenOneChest.get()) {
          rewardDialogStore_->ShowResultReward();
          fillSlot(0, reward);
        }
      },
      nullptr, "OneResultRewardState");

  const OpenAllChestState& all = rewardChestStore_->AllChestState;
  reactive::reaction(
      all.Lifetime(), lifetime(),
      [this, &all] {
        const std::optional<bool> outcome = all.Success.get();
        if (!outcome) return;
        if (!*outcome) {
          rewardDialogStore_->ShowResultReward();
          return;
        }
        if (const auto& rewards = all.OpenAllChest.get()) {
          rewardDialogStore_->ShowResultReward();
          // Entries beyond the last slot are not shown.
          for (std::size_t i = 0; i < rewards->size() && i < kSlots; ++i) fillSlot(i, (*rewards)[i]);
        }
      },
      nullptr, "listResultRewardState");

  // The flag object of this visit: a screen left with ResetState comes back to a fresh one.
  const RewardDialogState& flags = rewardDialogStore_->State();
  reactive::reaction(
      flags.Lifetime(), lifetime(),
      [this, &flags] {
        const bool shown = flags.IsShowResultReward.get();
        resultBG_->setActive(shown);
        // Acts only when the flag goes from up to down. A run that finds it down and already down
        // before, such as the first one, must not call rest(), which would cut off an opening in
        // progress.
        if (panelShown_ && !shown) rest();
        panelShown_ = shown;
      },
      nullptr, "reward dialog");
}

void openbox::fillSlot(std::size_t index, const Ref<OpenChestModel>& reward) {
  engine::GameObject& slots = *item_;
  // The layout may hold fewer slots than kSlots: with three children, rewards at index 3 and 4 are
  // dropped here. A null reward leaves its slot hidden.
  if (!reward || index >= slots.childCount()) return;
  engine::GameObject& slot = slots.child(index);
  slot.setActive(true);
  screens::requireChild<engine::Image>(slot, "Image_Item", "Image_Item")
      ->setSprite(ItemImage::GetItemImage(reward->itemCode).value_or(kUnknownItem));
  screens::requireChild<engine::Text>(slot, "quantity", "quantity")->setText("x" + std::to_string(reward->quantity));
}

void openbox::clikshowbox() {
  vfx1_->setActive(false);
  vfx2_->setActive(false);
  anim_->play("shake");
  engine::GameObject& slots = *item_;
  // Slots stay hidden until an answer fills them, so five rewards followed by two leave slots 2 to
  // 4 hidden instead of showing old items.
  for (std::size_t i = 0; i < slots.childCount() && i < kSlots; ++i) slots.child(i).setActive(false);
  // Replacing the lifetime ends the previous opening, even in the middle of a delay, so two quick
  // taps do not run two timelines over the same lights. As a child of the effect's own lifetime,
  // it also ends with the effect.
  timeline_ = std::make_unique<reactive::Lifetime>(lifetime());
  async::spawn(*timeline_, opening(), "openbox.opening");
}

async::Task<void> openbox::opening() {
  vfx1_->setActive(true);
  co_await async::delay(1.0);
  anim_->play("idle");
  animbox_->play("open");
  if (AudioManager* audio = AudioManager::inScene(scene()); audio != nullptr && !openSound_.empty()) {
    audio->PlaySFXSource(openSound_);
  }
  co_await async::delay(0.5);
  vfx2_->setActive(true);
  item_->setActive(true);
  vfx1_->setActive(false);
}

void openbox::rest() {
  // Must come first: a timeline still waiting in a delay would otherwise resume after the reset
  // and open the lid or turn vfx2 on again.
  timeline_.reset();
  vfx1_->setActive(false);
  vfx2_->setActive(false);
  anim_->play("idle");
  if (!lidAtRest_.empty()) animbox_->play(lidAtRest_);
}

// Spawned on the effect's lifetime, not on timeline_, so a new opening or a closed panel does not
// cancel a pending message.
void openbox::WaitForTime(std::string mess) { async::spawn(lifetime(), showErrorLater(std::move(mess)), "openbox.WaitForTime"); }

// Takes the message by value because the coroutine still needs it after the delay, when the
// caller's string may be gone.
async::Task<void> openbox::showErrorLater(std::string message) {
  co_await async::delay(2.0);
  ShowDialogError(message);
}

void openbox::ShowDialogError(const std::string& message) {
  log::debugf("dialogError {}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
