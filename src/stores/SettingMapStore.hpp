#pragma once

#include "models/FarmModels.hpp"
#include "reactive/State.hpp"

#include <vector>

namespace ff {

class HttpTransport;
namespace engine {
class Preferences;
}

struct SettingMapState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                         reactive::props::Message> {
  using State::State;
  // The level table: row n - 1 holds level n.
  reactive::Observable<Ref<std::vector<Ref<SettingMapModel>>>> SettingMaps{this};
};

// The experience needed per land level. Each table received is also kept as JSON under
// "SETTING_MAP"; a failed call leaves the stored one as it was.
class SettingMapStore {
 public:
  SettingMapStore(HttpTransport& http, engine::Preferences& preferences);
  SettingMapStore(const SettingMapStore&) = delete;
  SettingMapStore& operator=(const SettingMapStore&) = delete;

  void getSettingMap();

  const SettingMapState& State = state_;

 private:
  HttpTransport& http_;
  engine::Preferences& preferences_;
  reactive::Lifetime lifetime_;
  SettingMapState state_{lifetime_};
};

}  // namespace ff
