#pragma once

#include "reactive/Lifetime.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace ff {

// The current flag object of a panel flag store. Each flag object gets a child lifetime of the
// store's; replacing it ends the old lifetime, so the reactions a screen made on the old flags never
// run again, and makes a fresh object with every flag false. Retired objects are kept (a few bytes
// each) so that a controller still holding one gets an error on use instead of a dangling reference.
template <class T>
class FlagStateHolder {
 public:
  explicit FlagStateHolder(reactive::Lifetime& storeLifetime)
      : storeLifetime_(storeLifetime), current_(std::make_unique<Slot>(storeLifetime)) {}
  FlagStateHolder(const FlagStateHolder&) = delete;
  FlagStateHolder& operator=(const FlagStateHolder&) = delete;

  T& current() const { return current_->state; }

  void replace() {
    current_->lifetime.end();
    retired_.push_back(std::move(current_));
    current_ = std::make_unique<Slot>(storeLifetime_);
  }

 private:
  struct Slot {
    explicit Slot(reactive::Lifetime& parent) : lifetime(parent), state(lifetime) {}
    reactive::Lifetime lifetime;
    T state;
  };

  reactive::Lifetime& storeLifetime_;
  std::unique_ptr<Slot> current_;
  std::vector<std::unique_ptr<Slot>> retired_;
};

}  // namespace ff
