#include "stores/BattleStore.hpp"

#include "log/Log.hpp"
#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

#include <string>

namespace ff {

namespace {

// The battle call with an empty parameter set (the body is {}); a transport error is logged before
// the skeleton writes it into the state.
template <class T>
async::Task<Ref<T>> fight(HttpTransport& http, std::string path, const char* what) {
  try {
    co_return co_await http.Post<T>(std::move(path), Parameters{});
  } catch (const HttpTransportExcepton& error) {
    log::errorf("{}: {} {}", what, error.Code, error.Message);
    throw;
  }
}

}  // namespace

BattleStore::BattleStore(HttpTransport& http) : http_(http) {}

async::Task<void> BattleStore::BattleOne(int characterId) {
  const std::string path = "battle/enemy/roll-one?characterId=" + std::to_string(characterId);
  co_await action::run(
      action::on(state_), {}, [&] { return fight<BattleOneModel>(http_, path, "BattleStore.BattleOne"); },
      [&](const Ref<BattleOneModel>& result) { state_.battleOneModel = result; }, "BattleStore.BattleOne");
}

async::Task<void> BattleStore::BattleAll(int characterId) {
  const std::string path = "battle/enemy/roll-all?characterId=" + std::to_string(characterId);
  co_await action::run(
      action::on(battleAllState_), {}, [&] { return fight<BattleAllModel>(http_, path, "BattleStore.BattleAll"); },
      [&](const Ref<BattleAllModel>& result) { battleAllState_.battleAllModel = result; }, "BattleStore.BattleAll");
}

}  // namespace ff
