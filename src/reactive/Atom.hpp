#pragma once

#include "reactive/Pool.hpp"
#include "reactive/Tracker.hpp"

#include <cstdint>

namespace ff::reactive {

class Atom;
class Lifetime;
class Reaction;

// One dependency: `reaction` read `atom` in its run numbered `epoch`. An edge sits in two lists:
// the atom's observers (doubly linked, subscription order) and the reaction's dependencies (singly
// linked, read order).
struct Edge {
  Atom* atom;
  Reaction* reaction;
  Edge* prevObserver;
  Edge* nextObserver;
  Edge* nextDependency;
  std::uint64_t epoch;
};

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

  // Subscribes the running reaction, if any, and caches the value. Most runs read what their last
  // run read, in the same order: that case is a pointer compare.
  void reportRead() {
    cached_ = true;
    Tracker::Context& context = gTracker.context;
    if (context.reaction == nullptr) return;
    Edge* cursor = context.cursor;
    if (cursor != nullptr && cursor->atom == this) {
      if (cursor->epoch != context.epoch) {  // counted once, however often it is read
        cursor->epoch = context.epoch;
        ++context.kept;
      }
      context.cursor = cursor->nextDependency;
      return;
    }
    reportReadOutOfOrder();
  }

  bool cached() const { return cached_; }
  // Queues every reaction that read this atom and drops the cache.
  void invalidate() {
    cached_ = false;
    if (observers_ != nullptr) notifyObservers();
  }

  static Atom* create(Lifetime& lifetime);
  static void destroy(Atom* atom);

 private:
  friend class Reaction;
  friend void unlinkObserver(Edge* edge);
  void reportReadOutOfOrder();
  void notifyObservers();

  Lifetime* lifetime_;
  Edge* observers_ = nullptr;
  Edge* lastObserver_ = nullptr;
  bool cached_ = false;
};

// Removes an edge from its atom's list of observers.
void unlinkObserver(Edge* edge);

// The free lists of the core's small objects.
extern constinit Pool<Atom> gAtomPool;
extern constinit Pool<Edge, 1024> gEdgePool;

inline Edge* Tracker::newEdge() { return static_cast<Edge*>(gEdgePool.allocate()); }
inline void Tracker::freeEdge(Edge* edge) { gEdgePool.release(edge); }

inline Atom* Atom::create(Lifetime& lifetime) { return new (gAtomPool.allocate()) Atom(lifetime); }
inline void Atom::destroy(Atom* atom) {
  atom->~Atom();
  gAtomPool.release(atom);
}

}  // namespace ff::reactive
