#include "stores/UpgradeUseStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

UpgradeUseStore::UpgradeUseStore(HttpTransport& http) : http_(http) {}

void UpgradeUseStore::upgradeUser() {
  // An empty parameter set, so the body is {} rather than null.
  action::start(action::on(state_), {.reset = action::Reset::None},
                [this] { return http_.Post<ProfileModel>("user-level/upgrade", Parameters{}); },
                [this](const Ref<ProfileModel>& profile) { state_.profileModel = profile; }, "UpgradeUseStore.upgradeUser");
}

}  // namespace ff
