#include "reactive/Reaction.hpp"

#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Atom.hpp"
#include "reactive/Pool.hpp"

#include <algorithm>
#include <vector>

namespace ff::reactive {
namespace {

constinit Pool<Reaction> reactionPool;

}  // namespace

constinit Tracker gTracker;

void* Reaction::operator new(std::size_t) { return reactionPool.allocate(); }
void Reaction::operator delete(void* p) { reactionPool.release(p); }

void Reaction::start(Reaction* reaction, Lifetime& stateLifetime, Lifetime* ownerLifetime) {
  stateLifetime.add(reaction->stateLink_, *reaction);
  if (ownerLifetime != nullptr) ownerLifetime->add(reaction->ownerLink_, *reaction);
  reaction->run();
}

void Reaction::appendDependency(Edge* edge) {
  (lastDependency_ ? lastDependency_->nextDependency : dependencies_) = edge;
  lastDependency_ = edge;
  ++dependencyCount_;
}

void Reaction::forgetDependency(Edge* edge) {
  Edge* previous = nullptr;
  Edge** slot = &dependencies_;
  while (*slot != edge) {
    previous = *slot;
    slot = &(*slot)->nextDependency;
  }
  *slot = edge->nextDependency;
  if (lastDependency_ == edge) lastDependency_ = previous;
  --dependencyCount_;
  // The running reaction's cursor may point at the edge that goes away.
  Tracker::Context& context = gTracker.context;
  if (context.cursor == edge) context.cursor = edge->nextDependency;
}

void Reaction::run() {
  // A reaction created inside another's body runs nested; the outer run's context comes back after.
  const Tracker::Context outer = gTracker.context;
  const std::uint32_t before = dependencyCount_;
  epoch_ = ++gTracker.epoch;
  gTracker.context = {this, epoch_, dependencies_, 0, 0};
  running_ = true;

  std::exception_ptr error;
  try {
    body_();
  } catch (...) {
    error = std::current_exception();
  }
  const Tracker::Context& mine = gTracker.context;
  const bool unchanged = mine.kept == before && mine.added == 0;
  gTracker.context = outer;

  // Keep only what this run read; a run that read exactly its old dependencies has nothing to drop.
  if (!unchanged && !disposed_) {
    Edge* previous = nullptr;
    Edge** slot = &dependencies_;
    while (Edge* edge = *slot) {
      if (edge->epoch == epoch_) {
        previous = edge;
        slot = &edge->nextDependency;
      } else {
        *slot = edge->nextDependency;
        --dependencyCount_;
        unlinkObserver(edge);
        gTracker.freeEdge(edge);
      }
    }
    lastDependency_ = previous;
  }
  running_ = false;

  if (error && !disposed_) {
    try {
      if (onError_) {
        onError_(error);
      } else {
        log::errorf("{}: {}", name_, log::describe(error));
      }
    } catch (...) {
      log::errorf("{}: the error handler failed: {}", name_, log::describe(std::current_exception()));
    }
  }
  if (disposed_) {
    releaseDependencies();
    destroyIfDone();
  }
}

void Reaction::dispose() {
  if (disposed_) return;
  disposed_ = true;
  stateLink_.unlink();
  ownerLink_.unlink();
  if (running_) {
    // The body goes on; its further reads subscribe nothing, and run() finishes the disposal.
    if (gTracker.context.reaction == this) gTracker.context.reaction = nullptr;
    return;
  }
  releaseDependencies();
  destroyIfDone();
}

void Reaction::releaseDependencies() {
  while (Edge* edge = dependencies_) {
    dependencies_ = edge->nextDependency;
    unlinkObserver(edge);
    gTracker.freeEdge(edge);
  }
  lastDependency_ = nullptr;
  dependencyCount_ = 0;
}

void Reaction::destroyIfDone() {
  if (!disposed_ || running_) return;
  if (queued_) {
    // Waiting for the next flush: it leaves the queue now, since no flush may come (the program
    // may be ending). One in the batch a flush is running stays there, and that flush deletes it.
    std::vector<Reaction*>& queue = gTracker.queue;
    const auto it = std::find(queue.begin(), queue.end(), this);
    if (it == queue.end()) return;
    queue.erase(it);
    queued_ = false;
  }
  delete this;
}

void flush() {
  Tracker& tracker = gTracker;
  if (tracker.flushing || tracker.queue.empty()) return;
  tracker.flushing = true;
  tracker.batch.swap(tracker.queue);
  for (Reaction* r : tracker.batch) {
    r->queued_ = false;
    if (r->disposed_) {
      r->destroyIfDone();
    } else {
      r->run();
    }
  }
  tracker.batch.clear();
  tracker.flushing = false;
}

bool pending() { return !gTracker.queue.empty(); }

}  // namespace ff::reactive
