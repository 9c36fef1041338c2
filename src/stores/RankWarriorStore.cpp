/*
 * Fetches one warrior's ranking record and publishes it in the observable state, where a later
 * warrior's record takes its place.
 */
#include "stores/RankWarriorStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

#include <string>

namespace ff {

RankWarriorStore::RankWarriorStore(HttpTransport& http) : http_(http) {}

void RankWarriorStore::getRankWarrior(int characterId, bool showLoading) {
  action::start(action::on(state_), {.showLoading = showLoading},
                [this, characterId] {
                  // The id travels in the path itself: characterId 7 asks for
                  // "character/rank/detail?characterId=7".
                  return http_.Get<RankWarriorModel>("character/rank/detail?characterId=" + std::to_string(characterId));
                },
                [this](const Ref<RankWarriorModel>& rank) { state_.RankWarrior = rank; }, "RankWarriorStore.getRankWarrior");
}

void RankWarriorStore::clearFailureText() { state_.Message = ""; }

}  // namespace ff
