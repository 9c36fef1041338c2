/*
 * Loads the main warrior through the shared action skeleton and lets other code put a different
 * record in its place. Of the methods that replace it directly, only chooseMain() also writes the
 * outcome.
 */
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

void CharacterMainStore::takeUpgraded(const Ref<WarriorModel>& upgraded) {
  if (!upgraded) return;
  // The copy keeps the id change out of the caller's record. With held id 7 and an answer of id
  // 12, id 7 is stored; with no main warrior held, 12 stays.
  Ref<WarriorModel> copy = upgraded->ShallowCopy();
  // Read without subscribing: a reaction that calls this must not run again for its own write.
  if (const Ref<WarriorModel>& main = state_.Warrior.peek()) copy->id = main->id;
  state_.Warrior = copy;
}

void CharacterMainStore::chooseMain(const Ref<WarriorModel>& warrior) {
  state_.Warrior = warrior;
  state_.Success = true;
}

}  // namespace ff
