/*
 * Keeps an atom's observer list in step with the reactions that read it. Reads that miss the fast
 * compare go to the running reaction, which makes the edge and links it here. A change walks the
 * list to schedule the reactions; destruction empties it.
 */
#include "reactive/Atom.hpp"

#include "reactive/Lifetime.hpp"
#include "reactive/Pool.hpp"
#include "reactive/Reaction.hpp"

namespace ff::reactive {
constinit Pool<Atom> gAtomPool;
constinit Pool<Edge, 1024> gEdgePool;

Atom::~Atom() {
  // The property is going away: no reaction may keep a dependency on it.
  while (observers_ != nullptr) {
    Edge* edge = observers_;
    observers_ = edge->nextObserver;
    if (observers_ == nullptr) lastObserver_ = nullptr;
    // Must come before freeEdge: it reads the edge's index to blank the reaction's entry.
    edge->reaction->forgetDependency(edge);
    gTracker.freeEdge(edge);
  }
}

void Atom::reportReadOutOfOrder() {
  if (lifetime_->ended()) throwLifetimeEnded();
  Tracker::Context& context = gTracker.context;
  Reaction* reaction = context.reaction;
  if (reaction == nullptr) return;
  // A nested run may have overwritten the stamp; trackOutOfOrder then finds the existing edge
  // instead.
  if (stamp_ == context.epoch) return;  // read out of order before in this run
  stamp_ = context.epoch;
  reaction->trackOutOfOrder(*this);
}

Dependency* Atom::reportFirstRead() {
  Tracker::Context& context = gTracker.context;
  Reaction* reaction = context.reaction;
  if (reaction == nullptr) return context.cursor;
  stamp_ = context.epoch;
  return reaction->subscribeFirst(*this);
}

// Linear in the observers; null tells trackOutOfOrder to subscribe.
Edge* Atom::edgeOf(const Reaction* reaction) const {
  for (Edge* edge = observers_; edge != nullptr; edge = edge->nextObserver) {
    if (edge->reaction == reaction) return edge;
  }
  return nullptr;
}

void Atom::appendObserver(Edge* edge) {
  // Appended, so reactions are queued in the order they subscribed.
  edge->nextObserver = nullptr;
  edge->prevObserver = lastObserver_;
  (lastObserver_ ? lastObserver_->nextObserver : observers_) = edge;
  lastObserver_ = edge;
}

void Atom::notifyObservers() {
  for (Edge* edge = observers_; edge != nullptr; edge = edge->nextObserver) {
    edge->reaction->schedule();
  }
}

// A null neighbour means the edge was first or last, so the atom's own pointer moves instead. The
// edge stays allocated for the caller to free.
void unlinkObserver(Edge* edge) {
  Atom* atom = edge->atom;
  (edge->prevObserver ? edge->prevObserver->nextObserver : atom->observers_) = edge->nextObserver;
  (edge->nextObserver ? edge->nextObserver->prevObserver : atom->lastObserver_) = edge->prevObserver;
}

}  // namespace ff::reactive
