#include "stores/BattleStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

#include <string>

namespace ff {

BattleStore::BattleStore(HttpTransport& http) : http_(http) {}

// Both calls carry an empty parameter set (the body is {}) and write a failure to the log too. The
// options are a named local: a temporary in a co_await expression is destroyed twice by GCC 12.
async::Task<void> BattleStore::BattleOne(int characterId) {
  const std::string path = "battle/enemy/roll-one?characterId=" + std::to_string(characterId);
  const action::Options options{.logFailure = true};
  co_await action::run(
      action::on(state_), options, [&] { return http_.Post<BattleOneModel>(path, Parameters{}); },
      [&](const Ref<BattleOneModel>& result) { state_.battleOneModel = result; }, "BattleStore.BattleOne");
}

async::Task<void> BattleStore::BattleAll(int characterId) {
  const std::string path = "battle/enemy/roll-all?characterId=" + std::to_string(characterId);
  const action::Options options{.logFailure = true};
  co_await action::run(
      action::on(battleAllState_), options, [&] { return http_.Post<BattleAllModel>(path, Parameters{}); },
      [&](const Ref<BattleAllModel>& result) { battleAllState_.battleAllModel = result; }, "BattleStore.BattleAll");
}

void BattleStore::forgetOneOutcome() { state_.Success = std::nullopt; }
void BattleStore::forgetAllOutcome() { battleAllState_.Success = std::nullopt; }
void BattleStore::clearFailureText() { state_.Message = ""; }
void BattleStore::clearAllFailureText() { battleAllState_.Message = ""; }
void BattleStore::forgetBattleOne() { state_.battleOneModel = nullptr; }
void BattleStore::forgetBattleAll() { battleAllState_.battleAllModel = nullptr; }

}  // namespace ff
