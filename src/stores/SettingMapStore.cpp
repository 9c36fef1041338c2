/*
 * Fetches the level table, publishes it in the observable state and stores a JSON copy in the
 * preferences.
 */
#include "stores/SettingMapStore.hpp"

#include "engine/Preferences.hpp"
#include "json/Codec.hpp"
#include "models/Config.hpp"
#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

SettingMapStore::SettingMapStore(HttpTransport& http, engine::Preferences& preferences)
    : http_(http), preferences_(preferences) {}

void SettingMapStore::getSettingMap() {
  using Table = std::vector<Ref<SettingMapModel>>;
  action::start(action::on(state_), {}, [this] { return http_.Get<Table>("maps-level"); },
                [this](const Ref<Table>& table) {
                  state_.SettingMaps = table;
                  // The text is encoded from what the state holds, so the assignment above must
                  // come first, and the table must not be null here.
                  preferences_.setString(Config::SETTING_MAP, json::encode(*state_.SettingMaps.peek()));
                },
                "SettingMapStore.getSettingMap");
}

}  // namespace ff
