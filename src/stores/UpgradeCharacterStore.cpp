/*
 * Posts a level upgrade for one warrior and publishes the warrior the server answers with, next to
 * the outcome and failure text.
 */
#include "stores/UpgradeCharacterStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

UpgradeCharacterStore::UpgradeCharacterStore(HttpTransport& http) : http_(http) {}

void UpgradeCharacterStore::upgradeCharacter(std::string uniqueNumber) {
  action::start(action::on(state_), {.reset = action::Reset::None},
                [this, uniqueNumber] {
                  return http_.Post<WarriorModel>("character/level/upgrade",
                                                  Parameters{}.add("uniqueNumber", uniqueNumber));
                },
                [this](const Ref<WarriorModel>& warrior) { state_.Warrior = warrior; },
                "UpgradeCharacterStore.upgradeCharacter");
}

void UpgradeCharacterStore::clearFailureText() { state_.Message = ""; }

// Needed between upgrades, because Reset::None leaves an earlier true in place. Warrior keeps the
// last answer.
void UpgradeCharacterStore::forgetUpgrade() { state_.Success = std::nullopt; }

}  // namespace ff
