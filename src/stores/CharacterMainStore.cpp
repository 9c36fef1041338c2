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

}  // namespace ff
