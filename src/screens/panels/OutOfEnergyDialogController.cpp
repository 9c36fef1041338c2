/*
 * Offers to recharge the main warrior's energy and carries the answer back into the main warrior.
 * Each activation refreshes the figures and the yes-button's binding; a tap goes through Recharge
 * to the warrior store, and the reaction set up by watchRecharge picks the outcome up from the
 * store's state. The two paths meet only in that state, so Recharge itself handles no result.
 */
#include "screens/panels/OutOfEnergyDialogController.hpp"

#include "log/Log.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "reactive/Reaction.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/WarriorStore.hpp"

#include <fmt/format.h>

namespace ff {

void OutOfEnergyDialogController::inject(Container& container) {
  DialogController::inject(container);
  warriorStore_ = &container.get<WarriorStore>();
  characterMainStore_ = &container.get<CharacterMainStore>();
}

void OutOfEnergyDialogController::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("buttonYes", buttonYes_);
  refs.bind("buttonNo", buttonNo_);
  refs.bind("EnergyDialog", EnergyDialog_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
  refs.bind("numberEnergy", numberEnergy_);
}

void OutOfEnergyDialogController::onEnable() {
  DialogController::onEnable();
  // Ahead of the first-time guard, because the main warrior may differ at each opening; the
  // no-button and the reaction are set up once.
  bindYesToMainWarrior();
  if (!firstActivation_) return;
  firstActivation_ = false;
  clicks_.add(buttonNo_, [this] { CloseDialog(); });
  watchRecharge();
}

void OutOfEnergyDialogController::onDestroy() {
  clicks_.clear();
  // The yes-listener is kept apart from clicks_, so it is removed by hand, and only if the button
  // can still be reached.
  if (yesListener_) {
    if (engine::Button* yes = buttonYes_.get()) yes->removeListener(*yesListener_);
  }
  DialogController::onDestroy();
}

void OutOfEnergyDialogController::bindYesToMainWarrior() {
  const Ref<WarriorModel> main = characterMainStore_->State.Warrior.peek();
  if (!main) return;
  // The energy the dialog is about, until a recharge shows the new one.
  numberEnergy_->setText(fmt::format("{}/{}", main->usedEnergy, main->energy));
  // After warrior A, an opening for A again returns below and keeps the one listener; an opening
  // for B drops A's listener before adding its own.
  if (main->uniqueNumber != lastUniqueNumber_) {
    // Bound to another warrior: that binding goes.
    if (yesListener_) buttonYes_->removeListener(*yesListener_);
    yesListener_.reset();
    isEventRegistered_ = false;
  } else if (isEventRegistered_) {
    return;
  }
  lastUniqueNumber_ = main->uniqueNumber;
  yesListener_ = buttonYes_->addListener([this] { Recharge(lastUniqueNumber_); });
  isEventRegistered_ = true;
}

void OutOfEnergyDialogController::Recharge(const std::string& unique) {
  log::debugf("unique-number >>>>>>>>>>>>>>>>>>>>{}", unique);
  warriorStore_->rechargeWarriors(unique, true);
}

void OutOfEnergyDialogController::watchRecharge() {
  const RechargeWarriorState& state = warriorStore_->RechargeWarriorState;
  reactive::reaction(
      state.Lifetime(), lifetime(),
      [this, &state] {
        loading_->setActive(state.Loading.get());
        const std::optional<bool> success = state.Success.get();
        if (!success) return;
        const Ref<WarriorModel>& recharged = state.RechargeWarrior.get();
        if (*success && recharged) {
          if (const Ref<WarriorModel> main = characterMainStore_->State.Warrior.peek()) {
            // A copy is handed over, so the model held until now is not changed in place; only
            // energy comes from the recharged record.
            Ref<WarriorModel> copy = main->ShallowCopy();
            copy->energy = recharged->energy;
            characterMainStore_->setMain(copy);
          }
          numberEnergy_->setText(fmt::format("{}/{}", recharged->usedEnergy, recharged->energy));
          // Closed through the panel base: the arena shows the dialog from its flag, the combat
          // screen opens it directly, and both see it close.
          CloseDialog();
          // Comes after the last use of recharged, which is a reference to the record the state
          // gave out.
          warriorStore_->forgetRecharge();
        } else {
          // Also reached when the outcome is true but no record came with it.
          log::debugf("dialogError{}", state.Message.get());
          ErrorDialogController::ShowDialogError(dialogError_, state.Message.get());
          warriorStore_->clearRechargeFailureText();
        }
      },
      nullptr, "WarriorRechageState");
}

}  // namespace ff
