#pragma once

#include "models/FarmModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;
namespace engine {
class Preferences;
}

struct DefaultPlantState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                           reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<PlantModel>> Plant{this};
};

// The plant the farm sows. Each plant received is also kept as JSON under "PLANT_DEFAULT", where
// the land screen finds it; a failed call leaves the stored one as it was.
class DefaultPlantStore {
 public:
  DefaultPlantStore(HttpTransport& http, engine::Preferences& preferences);
  DefaultPlantStore(const DefaultPlantStore&) = delete;
  DefaultPlantStore& operator=(const DefaultPlantStore&) = delete;

  void getDefautPlant();

  const DefaultPlantState& State = state_;

 private:
  HttpTransport& http_;
  engine::Preferences& preferences_;
  reactive::Lifetime lifetime_;
  DefaultPlantState state_{lifetime_};
};

}  // namespace ff
