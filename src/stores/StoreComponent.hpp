#pragma once

#include "engine/Behaviour.hpp"
#include "engine/GameObject.hpp"

#include <memory>

namespace ff {

// A store placed on an object: the store host's stores and a screen's own store (the login
// screen's LoginStore) are components like this, made by the component registry with the
// instances the store needs. The store lives exactly as long as its object.
template <class T>
class StoreComponent final : public engine::Behaviour {
 public:
  explicit StoreComponent(std::unique_ptr<T> store) : store_(std::move(store)) {}

  T& store() const { return *store_; }
  // Stores have no per-frame work.
  bool wantsUpdate() const override { return false; }

 private:
  std::unique_ptr<T> store_;
};

// The store of type T on `object`, or null.
template <class T>
T* storeOn(const engine::GameObject& object) {
  auto* component = object.template getComponent<StoreComponent<T>>();
  return component ? &component->store() : nullptr;
}

}  // namespace ff
