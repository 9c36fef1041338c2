#include "stores/RewardDialogStore.hpp"

namespace ff {

void RewardDialogStore::ShowResultReward() { State().IsShowResultReward = true; }
void RewardDialogStore::HideResultReward() { State().IsShowResultReward = false; }
void RewardDialogStore::ResetState() { state_.replace(); }

}  // namespace ff
