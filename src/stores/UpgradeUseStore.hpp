#pragma once

#include "models/AccountModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

struct UpdateLeveUseState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                            reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<ProfileModel>> profileModel{this};
};

// The player level upgrade by POST. No screen uses it; it keeps the earlier outcome while it runs,
// so repeated successes show only through a new profileModel.
class UpgradeUseStore {
 public:
  explicit UpgradeUseStore(HttpTransport& http);
  UpgradeUseStore(const UpgradeUseStore&) = delete;
  UpgradeUseStore& operator=(const UpgradeUseStore&) = delete;

  void upgradeUser();

  const UpdateLeveUseState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  UpdateLeveUseState state_{lifetime_};
};

}  // namespace ff
