#pragma once

#include "stores/Container.hpp"
#include "engine/ComponentRegistry.hpp"

#include <memory>
#include <string>

namespace ff {

// Tells the component registry about every component of the game (widgets, stores, controllers),
// so layouts and templates can name them. Components that want instances from the container get
// them through inject(Container&) as they are made, copies included.
class GameComponents {
 public:
  static void registerAll(engine::ComponentRegistry& registry, Container& container);

  template <class T>
  static void add(engine::ComponentRegistry& registry, Container& container, std::string name) {
    registry.addFactory(std::move(name), [&container]() -> std::unique_ptr<engine::Component> {
      auto component = std::make_unique<T>();
      if constexpr (Injectable<T>) component->inject(container);
      return component;
    });
  }
};

}  // namespace ff
