/*
 * Fills the egg crafting panel from two states of one store: the fee answer, which sets the texts
 * and binds the craft button, and the outcome of a crafting, which closes the panel and hands the
 * result to the success or the error dialog. Enabling the panel requests the fee; a tap on the
 * bound button starts a crafting with the item id from that answer. The store and the widgets have
 * to be supplied through inject and declareRefs before the first enabling, which creates the
 * reactions.
 */
#include "screens/panels/CraftingDialogController.hpp"

#include "engine/RefBinder.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"
#include "screens/NumberText.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/GraftPartEggStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "widgets/ButtonExtension.hpp"

#include <fmt/format.h>

#include <optional>

namespace ff {

void CraftingDialogController::inject(Container& container) {
  DialogController::inject(container);
  graftPartEggStore_ = &container.get<GraftPartEggStore>();
}

void CraftingDialogController::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("buttonCrafting", buttonCrafting_);
  refs.bind("fee", fee_);
  refs.bind("quantity", quantity_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
  refs.bind("successDialog", successDialog_);
  refs.bind("CountPartEgg", countPartEgg_);
}

void CraftingDialogController::onEnable() {
  DialogController::onEnable();
  graftPartEggStore_->getCraftEggOpenFee();
  // The fee is asked for at each enabling, but the reactions last as long as the panel: a second
  // set would handle each outcome twice.
  if (started_) return;
  started_ = true;
  createReactions();
}

void CraftingDialogController::onDestroy() {
  DialogController::onDestroy();
  // The craft button's one listener calls into this panel.
  if (engine::Button* button = buttonCrafting_.get()) button->removeAllListeners();
}

void CraftingDialogController::createReactions() {
  const CraftEggOpenFeeState& fee = graftPartEggStore_->CraftEggOpenFeeState;
  reactive::reaction(
      fee.Lifetime(), lifetime(), [this] { showFee(); },
      [](std::exception_ptr error) { log::errorf("craftEggOpenFeeState {}", log::describe(error)); },
      "craftEggOpenFeeState");

  const GraftPartEggState& crafting = graftPartEggStore_->State;
  reactive::reaction(
      crafting.Lifetime(), lifetime(),
      [this, &crafting] {
        loading_->setActive(crafting.Loading.get());
        const std::optional<bool> outcome = crafting.Success.get();
        if (!outcome) return;
        homeDialogStore_->HideCrafting();
        // A success that brings no egg record is handled as a failure. The flag is already cleared
        // for both outcomes; CloseDialog in the success branch also resets the close button and
        // hides the object.
        if (*outcome && crafting.craftEgg1.get()) {
          CloseDialog();
          successDialog_->setActive(true);
          screens::requireChild<engine::Text>(*successDialog_, "Content", "successDialog")
              ->setText("Congratulations!\nYou have successfully matched");
          graftPartEggStore_->forgetCrafting();
        } else {
          // Shown before it is cleared: in the other order the text would be empty, and an empty
          // text opens no dialog.
          ShowDialogError(crafting.Message.get());
          graftPartEggStore_->clearCraftingFailureText();
          // Taken in, as a success is: the panel of a home screen made later would otherwise
          // close itself on this old refusal the first time it opens.
          graftPartEggStore_->forgetCrafting();
        }
      },
      nullptr, "graftPartEggStore.State");
}

void CraftingDialogController::showFee() {
  const CraftEggOpenFeeState& state = graftPartEggStore_->CraftEggOpenFeeState;
  const std::optional<bool> outcome = state.Success.get();
  if (!outcome) return;
  const Ref<CraftEgg1FeeModel>& answer = state.craftEgg1Fee.get();
  if (!*outcome || !answer) {
    // The message stays: while a request runs the reset false comes with the last run's text, and
    // an empty one shows nothing.
    ShowDialogError(state.Message.get());
    return;
  }
  // An answer without storage counts as 0 parts and reads "x0"; a quantity of 12 reads "x12".
  const int parts = answer->storage ? answer->storage->quantity : 0;
  quantity_->setText(fmt::format("x{}", parts));
  fee_->setText(screens::realText(answer->feeCrafting));
  engine::Button& button = *buttonCrafting_;
  // Each answer binds the button anew, so after three openings one tap still starts one crafting.
  // An answer without storage leaves the button with no listener, and a tap then crafts nothing.
  button.removeAllListeners();
  if (answer->storage) {
    ButtonExtension::AddEventListener<int>(button, answer->storage->itemId, [this](int itemId) { CraftingEgg(itemId); });
  } else {
    log::error("craftEggOpenFeeState: no egg-part storage in the answer");
  }
}

void CraftingDialogController::CraftingEgg(int itemId) { graftPartEggStore_->graftPartEgg(itemId); }

void CraftingDialogController::ShowDialogError(const std::string& message) {
  log::debugf("dialogError{}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
