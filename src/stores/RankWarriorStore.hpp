#pragma once

#include "models/WarriorModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

struct RankWarriorState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                          reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<RankWarriorModel>> RankWarrior{this};
};

// A warrior's place in the warrior ranking.
class RankWarriorStore {
 public:
  explicit RankWarriorStore(HttpTransport& http);
  RankWarriorStore(const RankWarriorStore&) = delete;
  RankWarriorStore& operator=(const RankWarriorStore&) = delete;

  void getRankWarrior(int characterId, bool showLoading);
  // Empties the failure text once a screen has shown it.
  void clearFailureText();

  const RankWarriorState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  RankWarriorState state_{lifetime_};
};

}  // namespace ff
