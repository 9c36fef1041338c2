#pragma once

#include <cstdint>

namespace ff::reactive {

class Lifetime;
class Reaction;
struct Edge;

// The observable half of a property, created when the property is first read. It knows the
// reactions that read it in their last run, and whether it holds a cached value: a read caches,
// an invalidation drops the cache. While the cache is held it equals the property's field, so the
// equal-write rule only needs the flag.
class Atom {
 public:
  explicit Atom(Lifetime& lifetime) : lifetime_(&lifetime) {}
  Atom(const Atom&) = delete;
  Atom& operator=(const Atom&) = delete;
  ~Atom();

  Lifetime& lifetime() const { return *lifetime_; }

  // Subscribes the running reaction, if any, and caches the value.
  void reportRead();
  bool cached() const { return cached_; }
  // Queues every reaction that read this atom and drops the cache.
  void invalidate();

  static Atom* create(Lifetime& lifetime);
  static void destroy(Atom* atom);

 private:
  friend class Reaction;
  friend void unlinkObserver(Edge* edge);
  Lifetime* lifetime_;
  Edge* observers_ = nullptr;  // edges whose atom is this one, in subscription order
  Edge* lastObserver_ = nullptr;
  bool cached_ = false;
};

// Removes an edge from its atom's list of observers.
void unlinkObserver(Edge* edge);

// One dependency: `reaction` read `atom` in its run numbered `epoch`. An edge sits in two lists:
// the atom's observers (doubly linked) and the reaction's dependencies (singly linked, read order).
struct Edge {
  Atom* atom;
  Reaction* reaction;
  Edge* prevObserver;
  Edge* nextObserver;
  Edge* nextDependency;
  std::uint64_t epoch;
};

}  // namespace ff::reactive
