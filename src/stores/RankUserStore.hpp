#pragma once

#include "models/AccountModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

struct RankUserState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                       reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<RankUserModel>> RankUser{this};
};

// The player's place in the user ranking. While the call runs its outcome reads false, not empty,
// so a screen must not take false for a failure before Loading has cleared.
class RankUserStore {
 public:
  explicit RankUserStore(HttpTransport& http);
  RankUserStore(const RankUserStore&) = delete;
  RankUserStore& operator=(const RankUserStore&) = delete;

  void getRankUser();
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();

  const RankUserState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  RankUserState state_{lifetime_};
};

}  // namespace ff
