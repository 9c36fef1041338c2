#include "app/GameInstaller.hpp"

#include "app/Config.hpp"
#include "app/StoreComponent.hpp"
#include "app/SyncContext.hpp"
#include "async/Log.hpp"
#include "engine/Engine.hpp"
#include "net/HttpTransport.hpp"
#include "stores/LoginStore.hpp"

#include <fmt/format.h>
#include <stdexcept>
#include <typeinfo>

namespace ff {

GameInstaller::GameInstaller(Container& container, engine::Engine& engine, const Settings& settings)
    : container_(container), engine_(engine), settings_(settings) {}

engine::GameObject& GameInstaller::storeHost() {
  // Made once, when the first store is registered; every store registration resolves to it.
  if (storeHost_ == nullptr) storeHost_ = &engine_.instantiatePersistent(kStorePrefab);
  return *storeHost_;
}

template <class T>
void GameInstaller::bindStore() {
  T* store = storeOn<T>(storeHost());
  if (store == nullptr) {
    throw std::runtime_error(fmt::format("{} carries no store of type {}", kStorePrefab, typeid(T).name()));
  }
  container_.bind<T>(*store);
}

void GameInstaller::InstallBindings() {
  engine::Preferences& prefs = engine_.prefs();

  // 1. The HTTP transport, driven by the frame loop.
  auto& http = container_.emplace<HttpTransport>(HttpTransport::Options{
      .baseUrl = settings_.BASE_URL,
      .accessToken = [&prefs]() -> std::optional<std::string> {
        // A missing key sends no Authorization header; the emptied token of a sign-out sends "Bearer ".
        if (!prefs.has(Config::ACCES_TOKEN_PREF)) return std::nullopt;
        return prefs.getString(Config::ACCES_TOKEN_PREF, "");
      }});
  engine_.frames().addHook(engine::FramePhase::NetworkPoll, "HttpTransport", [&http] { http.poll(); });

  // 2. MqttTransportHandler: registered here once the push channel exists.

  // 3. The main-thread dispatcher, on its own persistent object.
  engine::GameObject& context = engine_.instantiatePersistent(kContextPrefab);
  auto* sync = context.getComponent<SyncContext>();
  if (sync == nullptr) throw std::runtime_error(fmt::format("{} carries no SyncContext", kContextPrefab));
  container_.bind<SyncContext>(*sync);

  // 4. MqttTransport: a component of the store host once the push channel exists.

  // 5. The stores, components of the store host.
  bindStore<LoginStore>();

  log::debugf("GameInstaller: {} registrations", container_.order().size());
}

}  // namespace ff
