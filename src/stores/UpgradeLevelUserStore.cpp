/*
 * Sends a PUT for one userLandId and publishes the returned model in UpgradeLevelUser, with the
 * outcome and failure text beside it.
 */
#include "stores/UpgradeLevelUserStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

UpgradeLevelUserStore::UpgradeLevelUserStore(HttpTransport& http) : http_(http) {}

void UpgradeLevelUserStore::upgradeLevel(int userLandId) {
  action::start(action::on(state_), {},
                [this, userLandId] {
                  return http_.Put<UpgradeLevelUserModel>("user-level/upgrade", Parameters{}.add("userLandId", userLandId));
                },
                [this](const Ref<UpgradeLevelUserModel>& user) { state_.UpgradeLevelUser = user; },
                "UpgradeLevelUserStore.upgradeLevel");
}

void UpgradeLevelUserStore::clearFailureText() { state_.Message = ""; }

// Empties only the outcome: the UpgradeLevelUser model of the last successful call stays readable.
void UpgradeLevelUserStore::forgetUpgrade() { state_.Success = std::nullopt; }

}  // namespace ff
