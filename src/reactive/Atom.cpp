#include "reactive/Atom.hpp"

#include "reactive/Pool.hpp"
#include "reactive/Reaction.hpp"
#include "reactive/Tracker.hpp"

namespace ff::reactive {
namespace {

Pool<Atom>& atomPool() {
  static Pool<Atom> pool;
  return pool;
}

}  // namespace

Atom* Atom::create(Lifetime& lifetime) {
  return new (atomPool().allocate()) Atom(lifetime);
}

void Atom::destroy(Atom* atom) {
  atom->~Atom();
  atomPool().release(atom);
}

Atom::~Atom() {
  // The property is going away: no reaction may keep a dependency on it.
  Tracker& tracker = Tracker::instance();
  while (observers_ != nullptr) {
    Edge* edge = observers_;
    observers_ = edge->nextObserver;
    if (observers_ == nullptr) lastObserver_ = nullptr;
    Reaction* reaction = edge->reaction;
    // Unlink the edge from its reaction's dependency list.
    Edge** slot = &reaction->dependencies_;
    Edge* previous = nullptr;
    while (*slot != edge) {
      previous = *slot;
      slot = &(*slot)->nextDependency;
    }
    *slot = edge->nextDependency;
    if (tracker.context.reaction == reaction) {
      if (tracker.context.cursor == edge) tracker.context.cursor = edge->nextDependency;
      if (tracker.context.tail == edge) tracker.context.tail = previous;
    }
    tracker.freeEdge(edge);
  }
}

void Atom::reportRead() {
  cached_ = true;
  Tracker& tracker = Tracker::instance();
  Reaction* reaction = tracker.context.reaction;
  if (reaction == nullptr || reaction->disposed_) return;
  const std::uint64_t epoch = reaction->epoch_;

  // Most runs read what the last run read, in the same order.
  Edge* cursor = tracker.context.cursor;
  if (cursor != nullptr && cursor->atom == this) {
    cursor->epoch = epoch;
    tracker.context.cursor = cursor->nextDependency;
    return;
  }
  for (Edge* edge = observers_; edge != nullptr; edge = edge->nextObserver) {
    if (edge->reaction == reaction) {
      edge->epoch = epoch;
      return;
    }
  }

  Edge* edge = tracker.newEdge();
  edge->atom = this;
  edge->reaction = reaction;
  edge->epoch = epoch;
  // Appended, so reactions are queued in the order they subscribed.
  edge->nextObserver = nullptr;
  edge->prevObserver = lastObserver_;
  (lastObserver_ ? lastObserver_->nextObserver : observers_) = edge;
  lastObserver_ = edge;
  edge->nextDependency = nullptr;
  Edge*& tail = tracker.context.tail;
  (tail ? tail->nextDependency : reaction->dependencies_) = edge;
  tail = edge;
}

void Atom::invalidate() {
  cached_ = false;
  for (Edge* edge = observers_; edge != nullptr; edge = edge->nextObserver) {
    edge->reaction->schedule();
  }
}

}  // namespace ff::reactive
