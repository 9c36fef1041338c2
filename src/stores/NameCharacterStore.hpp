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

  NameCharacterState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  NameCharacterState state_{lifetime_};
};

}  // namespace ff
