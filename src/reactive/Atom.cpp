#include "reactive/Atom.hpp"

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
    edge->reaction->forgetDependency(edge);
    gTracker.freeEdge(edge);
  }
}

void Atom::reportReadOutOfOrder() {
  Tracker::Context& context = gTracker.context;
  Reaction* reaction = context.reaction;
  // A reaction's first run finds nothing here: new atoms have no observers yet.
  for (Edge* edge = observers_; edge != nullptr; edge = edge->nextObserver) {
    if (edge->reaction == reaction) {
      if (edge->epoch != context.epoch) {
        edge->epoch = context.epoch;
        ++context.kept;
      }
      return;
    }
  }

  Edge* edge = gTracker.newEdge();
  edge->atom = this;
  edge->reaction = reaction;
  edge->epoch = context.epoch;
  // Appended, so reactions are queued in the order they subscribed.
  edge->nextObserver = nullptr;
  edge->prevObserver = lastObserver_;
  (lastObserver_ ? lastObserver_->nextObserver : observers_) = edge;
  lastObserver_ = edge;
  edge->nextDependency = nullptr;
  reaction->appendDependency(edge);
  ++context.added;
}

void Atom::notifyObservers() {
  for (Edge* edge = observers_; edge != nullptr; edge = edge->nextObserver) {
    edge->reaction->schedule();
  }
}

void unlinkObserver(Edge* edge) {
  Atom* atom = edge->atom;
  (edge->prevObserver ? edge->prevObserver->nextObserver : atom->observers_) = edge->nextObserver;
  (edge->nextObserver ? edge->nextObserver->prevObserver : atom->lastObserver_) = edge->prevObserver;
}

}  // namespace ff::reactive
