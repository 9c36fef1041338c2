/*
 * Holds the OK button back on each showing, then lets it reset the chest presentation in one go.
 * Tap handlers are added once, on the first showing, while the wait is started afresh each time
 * and tied to guard_.
 */
#include "screens/panels/RewardResultDialogController.hpp"

#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "engine/Image.hpp"
#include "engine/RefBinder.hpp"
#include "screens/Widgets.hpp"
#include "stores/RewardChestStore.hpp"

namespace ff {
namespace {

constexpr double kOkDelaySeconds = 2.0;

void placeAt(engine::GameObject& chest, float x, float y) {
  // The depth stays: only the place on the screen changes.
  chest.transform().position.x = x;
  chest.transform().position.y = y;
  chest.setActive(true);
}

}  // namespace

void RewardResultDialogController::inject(Container& container) {
  DialogController::inject(container);
  rewardChestStore_ = &container.get<RewardChestStore>();
}

void RewardResultDialogController::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("group", group_);
  refs.bind("btnOk", btnOk_);
  refs.bind("boxRed", boxRed_);
  refs.bind("boxPurple", boxPurple_);
}

void RewardResultDialogController::onEnable() {
  DialogController::onEnable();
  // This comes before the started_ check because the wait belongs to each showing, while the
  // handlers below must be added just once: a second clicks_.add would run ClosePopup() twice per
  // tap.
  WaitForTime();
  if (started_) return;
  started_ = true;
  clicks_.add(btnOk_, [this] { ClosePopup(); });
  // The body takes taps so that they reach nothing behind it; it does nothing with them.
  screens::requireChild<engine::Image>(gameObject(), "Reward_Result_BG", "Reward_Result_BG")->setTakesClicks(true);
}

void RewardResultDialogController::onDisable() { guard_.reset(); }

void RewardResultDialogController::onDestroy() {
  DialogController::onDestroy();
  clicks_.clear();
}

void RewardResultDialogController::WaitForTime() {
  btnOk_->gameObject().setActive(false);
  // Replacing the lifetime ends the previous one, so a repeated call restarts the wait instead of
  // running two side by side.
  guard_ = std::make_unique<reactive::Lifetime>(lifetime());
  async::spawn(*guard_, showOkLater(), "RewardResultDialogController.WaitForTime");
}

async::Task<void> RewardResultDialogController::showOkLater() {
  co_await async::delay(kOkDelaySeconds);
  // The handle is looked up again after the delay, since the button may have gone meanwhile.
  if (engine::Button* ok = btnOk_.get()) ok->gameObject().setActive(true);
}

void RewardResultDialogController::ClosePopup() {
  rewardChestStore_->forgetOpenings();
  // The result flag drops and the dialog hides.
  CloseDialog();
  group_->setActive(false);
  placeAt(*boxRed_, -10, -30);
  placeAt(*boxPurple_, 0, -30);
}

}  // namespace ff
