/*
 * Lists the reward chests and opens them, one at a time or all together. The list, the single
 * opening and the full opening each write to their own state object, so an opening does not
 * disturb the list's outcome. The list is not fetched again after an opening; a caller that wants
 * new counts has to ask for it.
 */
#include "stores/RewardChestStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

RewardChestStore::RewardChestStore(HttpTransport& http) : http_(http) {}

void RewardChestStore::getListRewardChest() {
  action::start(action::on(state_), {}, [this] { return http_.Get<RewardListChestModel>("storage/reward-chests"); },
                [this](const Ref<RewardListChestModel>& chests) { state_.ListRewardChest = chests; },
                "RewardChestStore.getListRewardChest");
}

void RewardChestStore::openOneChestReward(int chestItemId) {
  action::start(action::on(oneChestState_), {.keepCode = true},
                [this, chestItemId] {
                  return http_.Post<OpenChestModel>("storage/reward-chests/open",
                                                    Parameters{}.add("chestItemId", chestItemId));
                },
                [this](const Ref<OpenChestModel>& reward) { oneChestState_.OpenOneChest = reward; },
                "RewardChestStore.openOneChestReward");
}

void RewardChestStore::openAllChestReward(int chestItemId) {
  using Rewards = std::vector<Ref<OpenChestModel>>;
  action::start(action::on(allChestState_), {.keepCode = true},
                [this, chestItemId] {
                  return http_.Post<Rewards>("storage/reward-chests/open-all",
                                             Parameters{}.add("chestItemId", chestItemId));
                },
                [this](const Ref<Rewards>& rewards) { allChestState_.OpenAllChest = rewards; },
                "RewardChestStore.openAllChestReward");
}

void RewardChestStore::clearFailureText() { state_.Message = ""; }
// Only the outcome is emptied; the chests already received stay in ListRewardChest.
void RewardChestStore::forgetList() { state_.Success = std::nullopt; }
void RewardChestStore::clearOneChestFailureText() { oneChestState_.Message = ""; }
void RewardChestStore::clearAllChestFailureText() { allChestState_.Message = ""; }

// Both outcomes go together, whichever opening ran. The rewards and Code keep their last values,
// so a reader must consult Success before trusting either.
void RewardChestStore::forgetOpenings() {
  oneChestState_.Success = std::nullopt;
  allChestState_.Success = std::nullopt;
}

}  // namespace ff
