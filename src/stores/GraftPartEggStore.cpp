/*
 * Runs the four egg calls through action::start, each with a state object of its own, so the
 * outcome of one does not overwrite that of another. A reply's data lands in the matching
 * observable, except for the transfer, which keeps none. The clear methods empty only Message and
 * the forget methods only Success, so the data last received stays readable after both.
 */
#include "stores/GraftPartEggStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

GraftPartEggStore::GraftPartEggStore(HttpTransport& http) : http_(http) {}

void GraftPartEggStore::getCraftEggOpenFee() {
  action::start(action::on(craftEggOpenFeeState_), {.reset = action::Reset::False},
                [this] { return http_.Get<CraftEgg1FeeModel>("storage/crafting-egg-open-fee"); },
                [this](const Ref<CraftEgg1FeeModel>& fee) { craftEggOpenFeeState_.craftEgg1Fee = fee; },
                "GraftPartEggStore.getCraftEggOpenFee");
}

void GraftPartEggStore::graftPartEgg(int itemId) {
  // With the default options Success reads empty, not false, while the crafting runs.
  action::start(action::on(state_), {},
                [this, itemId] {
                  return http_.Post<CraftEgg1Model>("storage/crafting-egg", Parameters{}.add("itemId", itemId));
                },
                [this](const Ref<CraftEgg1Model>& egg) { state_.craftEgg1 = egg; }, "GraftPartEggStore.graftPartEgg");
}

void GraftPartEggStore::openEggGen2(int storageId) {
  action::start(action::on(openEggGen2State_), {.reset = action::Reset::False},
                [this, storageId] {
                  return http_.Post<OpenEggGen2Model>("storage/open-egg-gen-2", Parameters{}.add("storageId", storageId));
                },
                [this](const Ref<OpenEggGen2Model>& warrior) { openEggGen2State_.openEggGen2 = warrior; },
                "GraftPartEggStore.openEggGen2");
}

void GraftPartEggStore::transferEggGen1(int storageId) {
  // The result is not checked, so a completed call counts as a success.
  action::start(action::on(transferEgg1State_), {.resultCheck = false},
                [this, storageId] {
                  return http_.Put<RawJson>("storage/transfer-gen1", Parameters{}.add("storageId", storageId));
                },
                action::noData, "GraftPartEggStore.transferEggGen1");
}

void GraftPartEggStore::clearCraftingFailureText() { state_.Message = ""; }
void GraftPartEggStore::clearOpenEggFailureText() { openEggGen2State_.Message = ""; }
void GraftPartEggStore::clearTransferFailureText() { transferEgg1State_.Message = ""; }
// An empty Success is neither true nor false, so a screen that tests it finds no outcome until a
// crafting reports one again.
void GraftPartEggStore::forgetCrafting() { state_.Success = std::nullopt; }
void GraftPartEggStore::forgetOpenedEgg() { openEggGen2State_.Success = std::nullopt; }
void GraftPartEggStore::forgetTransfer() { transferEgg1State_.Success = std::nullopt; }

}  // namespace ff
