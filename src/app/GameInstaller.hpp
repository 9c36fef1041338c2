#pragma once

#include "stores/Container.hpp"
#include "app/Settings.hpp"

namespace ff {

namespace engine {
class Engine;
class GameObject;
}

// The composition root: registers the long-lived instances of the game in the container, once,
// in a fixed order, before the first screen loads. Every registration is one shared instance made
// at once: plain objects are owned by the container, the main-thread dispatcher is a component of
// an object made from "Prefabs/ContextPrefab", and every store is a component of the one store
// host made from "Prefabs/StorePrefab". Both objects live in the persistent scene, for the whole
// run, so a value a store receives on one screen is there on the next.
class GameInstaller {
 public:
  static constexpr const char* kContextPrefab = "Prefabs/ContextPrefab";
  static constexpr const char* kStorePrefab = "Prefabs/StorePrefab";

  GameInstaller(Container& container, engine::Engine& engine, const Settings& settings);

  void InstallBindings();

 private:
  engine::GameObject& storeHost();
  template <class T>
  void bindStore();

  Container& container_;
  engine::Engine& engine_;
  const Settings& settings_;
  engine::GameObject* storeHost_ = nullptr;
};

}  // namespace ff
