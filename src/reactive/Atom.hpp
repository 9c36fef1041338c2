#pragma once

#include "reactive/Pool.hpp"
#include "reactive/Tracker.hpp"

#include <cstdint>

namespace ff::reactive {

class Atom;
class Lifetime;
class Reaction;

// One subscription: `reaction` read `atom` in its last run. An edge sits in the atom's list of
// observers (doubly linked, subscription order) and in the reaction's dependency list at `index`.
struct Edge {
  static constexpr std::uint32_t kFresh = UINT32_MAX;  // not in the list yet: in Tracker::fresh

  Atom* atom;
  Reaction* reaction;
  Edge* prevObserver;
  Edge* nextObserver;
  std::uint64_t mark;   // the run that found it out of order (E) or skipped it (E + 1)
  std::uint32_t index;  // the entry in the reaction's dependency list, or kFresh
};

// The observable half of a property, created when the property is first read. It knows the
// reactions that read it in their last run. (Whether the value is cached is kept in the property's
// AtomSlot.)
class Atom {
 public:
  explicit Atom(Lifetime& lifetime) : lifetime_(&lifetime) {}
  // An atom read first by the run `epoch`, whose reaction `edge` subscribes it.
  Atom(Lifetime& lifetime, Edge* edge, std::uint64_t epoch)
      : lifetime_(&lifetime), observers_(edge), lastObserver_(edge), stamp_(epoch) {}
  Atom(const Atom&) = delete;
  Atom& operator=(const Atom&) = delete;
  ~Atom();

  Lifetime& lifetime() const { return *lifetime_; }

  // Checks the lifetime and subscribes the running reaction, if any. Most runs read what their
  // last run read, in the same order: then the read is the next entry of the reaction's dependency
  // list, and costs a compare (see Tracker::Context::checked for why the lifetime is alive then).
  // Any other read, and every read outside runs (it meets the end marker), takes the slow path.
  // (AtomSlot::reportRead makes the same compare first, without touching the atom.)
  void reportRead() {
    Tracker::Context& context = gTracker.context;
    Dependency* cursor = context.cursor;
    if (cursor->atom == this) [[likely]] {
      context.cursor = cursor + 1;
      return;
    }
    reportReadOutOfOrder();
  }

  // The first read of a new atom: its lifetime was checked, and it has no observers yet. Returns
  // the tracking context's cursor as it leaves it.
  Dependency* reportFirstRead();

  // Queues every reaction that read this atom.
  void invalidate() {
    if (observers_ != nullptr) notifyObservers();
  }

  static Atom* create(Lifetime& lifetime);
  static void destroy(Atom* atom);

 private:
  friend class Reaction;
  friend void unlinkObserver(Edge* edge);
  [[gnu::noinline]] void reportReadOutOfOrder();
  void notifyObservers();
  Edge* edgeOf(const Reaction* reaction) const;
  void appendObserver(Edge* edge);

  Lifetime* lifetime_;
  Edge* observers_ = nullptr;
  Edge* lastObserver_ = nullptr;
  std::uint64_t stamp_ = 0;  // the last run that read this out of order, to count a second read once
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
