#pragma once

#include "models/WarriorModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;
namespace engine {
class Preferences;
}

struct EnemyDefaultState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                           reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<EnemyModel>> Enemy{this};
};

// The arena's default enemy, fetched at loading. Each enemy received is also kept as JSON under
// "ENEMY_DEFAULT"; a failed call leaves the stored one as it was.
class EnemyDefaultStore {
 public:
  EnemyDefaultStore(HttpTransport& http, engine::Preferences& preferences);
  EnemyDefaultStore(const EnemyDefaultStore&) = delete;
  EnemyDefaultStore& operator=(const EnemyDefaultStore&) = delete;

  void getDefautEnemy();

  const EnemyDefaultState& State = state_;

 private:
  HttpTransport& http_;
  engine::Preferences& preferences_;
  reactive::Lifetime lifetime_;
  EnemyDefaultState state_{lifetime_};
};

}  // namespace ff
