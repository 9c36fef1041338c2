#pragma once

#include "models/AccountModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

struct ProfileState : reactive::State<reactive::props::StateName, reactive::props::Success,
                                      reactive::props::Loading, reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<ProfileModel>> Profile{this};
};

// The signed-in player's profile, read at loading, after farm results and after level upgrades.
class ProfileStore {
 public:
  explicit ProfileStore(HttpTransport& http);
  ProfileStore(const ProfileStore&) = delete;
  ProfileStore& operator=(const ProfileStore&) = delete;

  void getProfile();
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();

  const ProfileState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  ProfileState state_{lifetime_};
};

}  // namespace ff
