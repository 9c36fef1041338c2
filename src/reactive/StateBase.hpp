#pragma once

#include "reactive/Lifetime.hpp"

namespace ff::reactive {

// The base of every feature state object: it remembers the owning store's lifetime, which every
// property checks on each read and write.
class StateBase {
 public:
  explicit StateBase(reactive::Lifetime& lifetime) : lifetime_(&lifetime) {}
  StateBase(const StateBase&) = delete;
  StateBase& operator=(const StateBase&) = delete;

  // The lifetime given on construction (the owning store's).
  reactive::Lifetime& Lifetime() const { return *lifetime_; }

 private:
  reactive::Lifetime* lifetime_;
};

}  // namespace ff::reactive
