#pragma once

#include "models/FarmModels.hpp"
#include "reactive/State.hpp"

#include <optional>
#include <vector>

namespace ff {

class HttpTransport;

using RewardChestCommonProps = reactive::State<reactive::props::Success, reactive::props::Loading,
                                               reactive::props::Message>;

// The ruby and the amethyst chest.
struct RewardChestState : RewardChestCommonProps {
  using State::State;
  reactive::Observable<Ref<RewardListChestModel>> ListRewardChest{this};
};
// Code: the error code of the last failed opening; a later success leaves it as it is.
struct OpenOneChestState : RewardChestCommonProps {
  using State::State;
  reactive::Observable<std::optional<int>> Code{this};
  reactive::Observable<Ref<OpenChestModel>> OpenOneChest{this};
};
struct OpenAllChestState : RewardChestCommonProps {
  using State::State;
  reactive::Observable<std::optional<int>> Code{this};
  reactive::Observable<Ref<std::vector<Ref<OpenChestModel>>>> OpenAllChest{this};
};

// The player's reward chests and their opening with keys. A refused opening also keeps the error's
// code, which the chest screen tells apart.
class RewardChestStore {
 public:
  explicit RewardChestStore(HttpTransport& http);
  RewardChestStore(const RewardChestStore&) = delete;
  RewardChestStore& operator=(const RewardChestStore&) = delete;

  void getListRewardChest();
  void openOneChestReward(int chestItemId);
  void openAllChestReward(int chestItemId);

  // Empties the failure text of the chest list once the chest screen has shown it, so the same
  // failure is not shown twice, and forgets a list the screen has taken in (Success back to empty).
  void clearFailureText();
  void forgetList();
  // The same for the openings: their failure texts, emptied when the screen takes a failure in,
  // and both outcomes forgotten when the result dialog closes, so neither is taken in again.
  void clearOneChestFailureText();
  void clearAllChestFailureText();
  void forgetOpenings();

  const RewardChestState& State = state_;
  const OpenOneChestState& OneChestState = oneChestState_;
  const OpenAllChestState& AllChestState = allChestState_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  RewardChestState state_{lifetime_};
  OpenOneChestState oneChestState_{lifetime_};
  OpenAllChestState allChestState_{lifetime_};
};

}  // namespace ff
