#include "stores/CharacterMainStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

CharacterMainStore::CharacterMainStore(HttpTransport& http) : http_(http) {}

void CharacterMainStore::getCharacterMain() {
  action::start(action::on(state_), {}, [this] { return http_.Get<WarriorModel>("character/get-default"); },
                [this](const Ref<WarriorModel>& warrior) { state_.Warrior = warrior; },
                "CharacterMainStore.getCharacterMain");
}

void CharacterMainStore::clearFailureText() { state_.Message = ""; }

void CharacterMainStore::setMain(const Ref<WarriorModel>& warrior) { state_.Warrior = warrior; }

void CharacterMainStore::chooseMain(const Ref<WarriorModel>& warrior) {
  state_.Warrior = warrior;
  state_.Success = true;
}

}  // namespace ff
