#pragma once

#include "models/AccountModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

struct UpgradeLevelUserState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                               reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<UpgradeLevelUserModel>> UpgradeLevelUser{this};
};

// Raises the player's level from the player level upgrade dialog.
class UpgradeLevelUserStore {
 public:
  explicit UpgradeLevelUserStore(HttpTransport& http);
  UpgradeLevelUserStore(const UpgradeLevelUserStore&) = delete;
  UpgradeLevelUserStore& operator=(const UpgradeLevelUserStore&) = delete;

  void upgradeLevel(int userLandId);
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();
  // Forgets an upgrade a screen has taken in, so that it is taken in once.
  void forgetUpgrade();

  const UpgradeLevelUserState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  UpgradeLevelUserState state_{lifetime_};
};

}  // namespace ff
