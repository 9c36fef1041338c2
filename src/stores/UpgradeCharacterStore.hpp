#pragma once

#include "models/WarriorModels.hpp"
#include "reactive/State.hpp"

#include <string>

namespace ff {

class HttpTransport;

struct UpdateLeveCharacterState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                                  reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<WarriorModel>> Warrior{this};
};

// Raises a warrior's level. The earlier outcome stays while the call runs: a screen reacting to
// Success sees an earlier true until the new call finishes.
class UpgradeCharacterStore {
 public:
  explicit UpgradeCharacterStore(HttpTransport& http);
  UpgradeCharacterStore(const UpgradeCharacterStore&) = delete;
  UpgradeCharacterStore& operator=(const UpgradeCharacterStore&) = delete;

  void upgradeCharacter(std::string uniqueNumber);
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();
  // Forgets an upgrade the screens have taken in, so that a later screen does not take it in again.
  void forgetUpgrade();

  const UpdateLeveCharacterState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  UpdateLeveCharacterState state_{lifetime_};
};

}  // namespace ff
