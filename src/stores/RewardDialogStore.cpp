/*
 * Raises and lowers the flag that shows an opening's result on the current flag object.
 */
#include "stores/RewardDialogStore.hpp"

namespace ff {

void RewardDialogStore::ShowResultReward() { flags().IsShowResultReward = true; }
void RewardDialogStore::HideResultReward() { flags().IsShowResultReward = false; }
void RewardDialogStore::ResetState() { state_.replace(); }

}  // namespace ff
