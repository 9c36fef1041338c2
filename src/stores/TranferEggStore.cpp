/*
 * Fetches the player's ranking record with one GET and publishes it through RankUser; the store
 * only refers to its HttpTransport, which must outlive it.
 */
#include "stores/TranferEggStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

TranferEggStore::TranferEggStore(HttpTransport& http) : http_(http) {}

void TranferEggStore::getRankUser() {
  action::start(action::on(state_), {.reset = action::Reset::False},
                [this] { return http_.Get<RankUserModel>("profile/rank/detail"); },
                [this](const Ref<RankUserModel>& rank) { state_.RankUser = rank; }, "TranferEggStore.getRankUser");
}

}  // namespace ff
