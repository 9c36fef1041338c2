#pragma once

#include "async/Task.hpp"
#include "models/WarriorModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

using BattleCommonProps = reactive::State<reactive::props::StateName, reactive::props::Success,
                                          reactive::props::Loading, reactive::props::Message>;

// The result of one battle, kept until the result dialog has shown it.
struct BattleOneState : BattleCommonProps {
  using State::State;
  reactive::Observable<Ref<BattleOneModel>> battleOneModel{this};
};
// The result of fighting every battle at once.
struct BattleAllState : BattleCommonProps {
  using State::State;
  reactive::Observable<Ref<BattleAllModel>> battleAllModel{this};
};

// The arena's two battle calls against the server's enemy; the dice are rolled on the server. Both
// return a task that ends when the state is written; a failure is also written to the log.
class BattleStore {
 public:
  explicit BattleStore(HttpTransport& http);
  BattleStore(const BattleStore&) = delete;
  BattleStore& operator=(const BattleStore&) = delete;

  async::Task<void> BattleOne(int characterId);
  async::Task<void> BattleAll(int characterId);

  // What the combat screen does with a result once it has taken it: the outcome goes back to
  // empty, so the screen's reaction plays a result once; a failure text is emptied once shown, so
  // it is not shown twice; the result itself is forgotten once the result dialog has shown it.
  void forgetOneOutcome();
  void forgetAllOutcome();
  void clearFailureText();
  void clearAllFailureText();
  void forgetBattleOne();
  void forgetBattleAll();

  const BattleOneState& State = state_;
  const ff::BattleAllState& BattleAllState = battleAllState_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  BattleOneState state_{lifetime_};
  ff::BattleAllState battleAllState_{lifetime_};
};

}  // namespace ff
