#pragma once

#include "models/WarriorModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

// The main warrior, shown on every screen; empty when the player has none. Writers store a new
// record (a result record or a ShallowCopy), never edit the held one, so a reaction always sees
// the change.
struct CharacterMainState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                            reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<WarriorModel>> Warrior{this};
};

class CharacterMainStore {
 public:
  explicit CharacterMainStore(HttpTransport& http);
  CharacterMainStore(const CharacterMainStore&) = delete;
  CharacterMainStore& operator=(const CharacterMainStore&) = delete;

  void getCharacterMain();
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();
  // Replaces the held main warrior with `warrior` (a new record, such as a ShallowCopy with a new
  // name), leaving the outcome as it is.
  void setMain(const Ref<WarriorModel>& warrior);
  // Takes a level-upgrade answer as the main warrior: a copy of `upgraded` under the held main
  // warrior's id, since the answer may name the warrior by another one.
  void takeUpgraded(const Ref<WarriorModel>& upgraded);
  // Takes `warrior` (null: none) as the main warrior found in a loaded roster: the record, then a
  // successful outcome, as if it had been loaded itself.
  void chooseMain(const Ref<WarriorModel>& warrior);

  const CharacterMainState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  CharacterMainState state_{lifetime_};
};

}  // namespace ff
