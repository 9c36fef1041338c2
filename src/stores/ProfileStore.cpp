/*
 * Fetches the player's profile and publishes it in the observable state. Emptying the failure text
 * is a separate step that leaves the outcome and the record untouched.
 */
#include "stores/ProfileStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

ProfileStore::ProfileStore(HttpTransport& http) : http_(http) {}

void ProfileStore::getProfile() {
  action::start(action::on(state_), {.phaseLabel = true},
                [this] { return http_.Get<ProfileModel>("profile/detail"); },
                [this](const Ref<ProfileModel>& profile) { state_.Profile = profile; }, "ProfileStore.getProfile");
}

void ProfileStore::clearFailureText() { state_.Message = ""; }

}  // namespace ff
