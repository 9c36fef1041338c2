/*
 * Fetches the default plant through the action skeleton, then puts it in the state and, as JSON,
 * in the preferences.
 */
#include "stores/DefaultPlantStore.hpp"

#include "engine/Preferences.hpp"
#include "json/Codec.hpp"
#include "models/Config.hpp"
#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

DefaultPlantStore::DefaultPlantStore(HttpTransport& http, engine::Preferences& preferences)
    : http_(http), preferences_(preferences) {}

void DefaultPlantStore::getDefautPlant() {
  action::start(action::on(state_), {}, [this] { return http_.Get<PlantModel>("plant/get-default"); },
                [this](const Ref<PlantModel>& plant) {
                  state_.Plant = plant;
                  // The default result check has already refused an absent record, so the pointer
                  // read back here is not null.
                  preferences_.setString(Config::PLANT_DEFAULT, json::encode(*state_.Plant.peek()));
                },
                "DefaultPlantStore.getDefautPlant");
}

}  // namespace ff
