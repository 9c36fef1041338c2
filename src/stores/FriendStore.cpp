/*
 * Reads the friends list with a GET of "friend" and stores the reply in state_, whose observables
 * carry the list, the outcome and the failure text to the screens.
 */
#include "stores/FriendStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

FriendStore::FriendStore(HttpTransport& http) : http_(http) {}

void FriendStore::getFriend(bool loading) {
  using Friends = std::vector<Ref<Friend>>;
  action::start(action::on(state_), {.phaseLabel = true, .showLoading = loading},
                [this] { return http_.Get<Friends>("friend"); },
                [this](const Ref<Friends>& friends) { state_.Friends = friends; }, "FriendStore.getFriend");
}

void FriendStore::clearFailureText() { state_.Message = ""; }

}  // namespace ff
