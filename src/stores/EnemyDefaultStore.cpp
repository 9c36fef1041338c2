/*
 * Fetches the default enemy and keeps it twice, in the observable state and as JSON in the
 * preferences.
 */
#include "stores/EnemyDefaultStore.hpp"

#include "engine/Preferences.hpp"
#include "json/Codec.hpp"
#include "models/Config.hpp"
#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

EnemyDefaultStore::EnemyDefaultStore(HttpTransport& http, engine::Preferences& preferences)
    : http_(http), preferences_(preferences) {}

void EnemyDefaultStore::getDefautEnemy() {
  action::start(action::on(state_), {}, [this] { return http_.Get<EnemyModel>("enemy/get-default"); },
                [this](const Ref<EnemyModel>& enemy) {
                  state_.Enemy = enemy;
                  // Runs after the outcome and Enemy are written, so an error thrown while
                  // encoding leaves both in place.
                  preferences_.setString(Config::ENEMY_DEFAULT, json::encode(*state_.Enemy.peek()));
                },
                "EnemyDefaultStore.getDefautEnemy");
}

}  // namespace ff
