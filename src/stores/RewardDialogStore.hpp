#pragma once

#include "reactive/State.hpp"
#include "stores/FlagStateHolder.hpp"

namespace ff {

// Whether the chest screen shows the result of a chest opening.
struct RewardDialogState : reactive::State<> {
  using State::State;
  reactive::Observable<bool> IsShowResultReward{this, false};
};

class RewardDialogStore {
 public:
  RewardDialogStore() = default;
  RewardDialogStore(const RewardDialogStore&) = delete;
  RewardDialogStore& operator=(const RewardDialogStore&) = delete;

  // The current flag object; a screen reads it anew each time it becomes active.
  const RewardDialogState& State() const { return state_.current(); }

  void ShowResultReward();
  void HideResultReward();
  // Replaces the flag object with a new one, the result closed; reactions on the old one stop.
  void ResetState();

 private:
  RewardDialogState& flags() { return state_.current(); }

  reactive::Lifetime lifetime_;
  FlagStateHolder<RewardDialogState> state_{lifetime_};
};

}  // namespace ff
