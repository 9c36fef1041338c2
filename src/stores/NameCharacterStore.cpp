/*
 * Sends a warrior's new name to the server and publishes the returned record in the observable
 * state. The request copies both strings, so it does not depend on the caller's arguments.
 */
#include "stores/NameCharacterStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

NameCharacterStore::NameCharacterStore(HttpTransport& http) : http_(http) {}

void NameCharacterStore::changeNameCharacter(std::string uniqueNumber, std::string name, bool showLoading) {
  action::start(action::on(state_), {.showLoading = showLoading},
                [this, uniqueNumber, name] {
                  return http_.Post<WarriorModel>("character/name-update",
                                                  Parameters{}
                                                      .add("uniqueNumber", uniqueNumber)
                                                      .add("characterName", name));
                },
                [this](const Ref<WarriorModel>& warrior) { state_.Warrior = warrior; },
                "NameCharacterStore.changeNameCharacter");
}

void NameCharacterStore::clearFailureText() { state_.Message = ""; }

// The outcome goes first, so a reaction to the emptied Warrior no longer finds a finished rename
// in Success.
void NameCharacterStore::forgetRename() {
  state_.Success = std::nullopt;
  state_.Warrior = nullptr;
}

}  // namespace ff
