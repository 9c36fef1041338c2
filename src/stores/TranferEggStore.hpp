#pragma once

#include "models/AccountModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

struct TranferEggState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                         reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<RankUserModel>> RankUser{this};
};

// The player's ranking record, for a screen of the egg transfer that needs it. The outcome reads
// false, not empty, while the call runs.
class TranferEggStore {
 public:
  explicit TranferEggStore(HttpTransport& http);
  TranferEggStore(const TranferEggStore&) = delete;
  TranferEggStore& operator=(const TranferEggStore&) = delete;

  void getRankUser();

  const TranferEggState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  TranferEggState state_{lifetime_};
};

}  // namespace ff
