#pragma once

#include "models/WarriorModels.hpp"
#include "reactive/State.hpp"

#include <string>

namespace ff {

class HttpTransport;

struct NameCharacterState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                            reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<WarriorModel>> Warrior{this};
};

// Renames a warrior. The warrior panel keeps one of its own besides the shared one.
class NameCharacterStore {
 public:
  explicit NameCharacterStore(HttpTransport& http);
  NameCharacterStore(const NameCharacterStore&) = delete;
  NameCharacterStore& operator=(const NameCharacterStore&) = delete;

  void changeNameCharacter(std::string uniqueNumber, std::string name, bool showLoading);
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();
  // Forgets a rename the screens have taken in (its outcome, then its record), so it is taken in once.
  void forgetRename();

  const NameCharacterState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  NameCharacterState state_{lifetime_};
};

}  // namespace ff
