/*
 * Fetches the player's ranking record and publishes it in the observable state. Emptying the
 * failure text changes neither the outcome nor the record already held.
 */
#include "stores/RankUserStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

RankUserStore::RankUserStore(HttpTransport& http) : http_(http) {}

void RankUserStore::getRankUser() {
  action::start(action::on(state_), {.reset = action::Reset::False},
                [this] { return http_.Get<RankUserModel>("profile/rank/detail"); },
                [this](const Ref<RankUserModel>& rankUser) { state_.RankUser = rankUser; }, "RankUserStore.getRankUser");
}

void RankUserStore::clearFailureText() { state_.Message = ""; }

}  // namespace ff
