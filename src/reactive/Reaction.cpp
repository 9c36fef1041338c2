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

void Reaction::run() {
  // A reaction created inside another's body runs nested; the outer run's context comes back after.
  const Tracker::Context outer = gTracker.context;
  gTracker.epoch += 2;
  gTracker.context = {this, dependencies_.begin(), gTracker.epoch,
                      static_cast<std::uint32_t>(gTracker.fresh.size()), false};
  running_ = true;

  std::exception_ptr error;
  try {
    body_();
  } catch (...) {
    error = std::current_exception();
  }
  const Tracker::Context mine = gTracker.context;
  gTracker.context = outer;
  if (outer.reaction != nullptr && outer.reaction->disposed_) {
    // The nested run disposed the outer reaction: its remaining reads subscribe nothing.
    gTracker.context.reaction = nullptr;
    gTracker.context.cursor = &gNoDependencies;
  }

  // Keep only what this run read; a run that read exactly its old dependencies has nothing to do.
  if (disposed_) {
    releaseDependencies(mine.freshBegin);
  } else if (mine.cursor != dependencies_.end() || mine.skipped || holes_ ||
             gTracker.fresh.size() != mine.freshBegin) {
    keepOnlyWhatWasRead(mine);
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
  destroyIfDone();
}

// A read that is not the entry under the cursor, the first of this atom in this run to be so (the
// atom's stamp rules out the later ones, unless a nested run overwrote it).
void Reaction::trackOutOfOrder(Atom& atom) {
  Tracker::Context& context = gTracker.context;
  Dependency* const begin = dependencies_.begin();
  Dependency* const end = dependencies_.end();
  Dependency* cursor = context.cursor;
  if (cursor != begin && cursor[-1].atom == &atom) return;  // the same property read twice in a row
  while (cursor != end && cursor->atom == nullptr) ++cursor;  // holes of destroyed atoms
  if (cursor != end && cursor->atom == &atom) {
    context.cursor = cursor + 1;
    return;
  }
  context.cursor = cursor;

  const std::uint64_t skippedMark = context.epoch + 1;
  if (Edge* edge = atom.edgeOf(this)) {
    if (edge->index == Edge::kFresh) return;  // new in this run and listed already
    Dependency* at = begin + edge->index;
    if (at < cursor) {
      // Passed already: read in order earlier, or jumped over and read now after all.
      if (edge->mark == skippedMark) edge->mark = context.epoch;
      return;
    }
    // Further on: jump to it. What lies between is dropped at the end unless it is read later.
    for (Dependency* d = cursor; d != at; ++d) {
      if (d->atom != nullptr) d->edge->mark = skippedMark;
    }
    context.skipped = true;
    context.cursor = at + 1;
    return;
  }

  Edge* edge = gTracker.newEdge();
  edge->atom = &atom;
  edge->reaction = this;
  edge->mark = context.epoch;
  atom.appendObserver(edge);
  if (cursor == end) {
    // Past the old dependencies (a first run always is): the list grows in read order.
    edge->index = dependencies_.size();
    dependencies_.append(&atom, edge);
    context.cursor = dependencies_.end();
  } else {
    // Old dependencies may still be read, under the cursor: this one joins the list at the end.
    edge->index = Edge::kFresh;
    gTracker.fresh.push_back(edge);
  }
}

void Reaction::keepOnlyWhatWasRead(const Tracker::Context& run) {
  Dependency* const begin = dependencies_.begin();
  Dependency* const end = dependencies_.end();
  const std::uint64_t skippedMark = run.epoch + 1;
  Dependency* out = begin;
  for (Dependency* d = begin; d != run.cursor; ++d) {
    if (d->atom == nullptr) continue;
    if (d->edge->mark == skippedMark) {
      unlinkObserver(d->edge);
      gTracker.freeEdge(d->edge);
      continue;
    }
    d->edge->index = static_cast<std::uint32_t>(out - begin);
    *out++ = *d;
  }
  for (Dependency* d = run.cursor; d != end; ++d) {
    if (d->atom == nullptr) continue;
    unlinkObserver(d->edge);
    gTracker.freeEdge(d->edge);
  }
  holes_ = false;
  dependencies_.truncate(static_cast<std::uint32_t>(out - begin));

  std::vector<Edge*>& fresh = gTracker.fresh;
  for (std::size_t i = run.freshBegin; i < fresh.size(); ++i) {
    if (Edge* edge = fresh[i]) {
      edge->index = dependencies_.size();
      dependencies_.append(edge->atom, edge);
    }
  }
  fresh.resize(run.freshBegin);
}

void Reaction::forgetDependency(Edge* edge) {
  if (edge->index == Edge::kFresh) {
    // Created by a run that has not ended (this reaction's, perhaps under a nested one).
    std::vector<Edge*>& fresh = gTracker.fresh;
    for (std::size_t i = fresh.size(); i-- > 0;) {
      if (fresh[i] == edge) {
        fresh[i] = nullptr;
        return;
      }
    }
    return;
  }
  // A hole, not an erase: a run may hold a cursor into the list.
  dependencies_.begin()[edge->index] = {};
  holes_ = true;
}

void Reaction::dispose() {
  if (disposed_) return;
  disposed_ = true;
  stateLink_.unlink();
  ownerLink_.unlink();
  if (running_) {
    // The body goes on; its further reads subscribe nothing, and run() finishes the disposal.
    if (gTracker.context.reaction == this) {
      gTracker.context.reaction = nullptr;
      gTracker.context.cursor = &gNoDependencies;
    }
    return;
  }
  releaseDependencies(static_cast<std::uint32_t>(gTracker.fresh.size()));
  destroyIfDone();
}

// Drops every subscription: the list's, and the running run's new ones from `freshBegin` on.
void Reaction::releaseDependencies(std::uint32_t freshBegin) {
  for (Dependency* d = dependencies_.begin(); d != dependencies_.end(); ++d) {
    if (d->atom == nullptr) continue;
    unlinkObserver(d->edge);
    gTracker.freeEdge(d->edge);
  }
  dependencies_.truncate(0);
  holes_ = false;
  std::vector<Edge*>& fresh = gTracker.fresh;
  for (std::size_t i = freshBegin; i < fresh.size(); ++i) {
    if (Edge* edge = fresh[i]) {
      unlinkObserver(edge);
      gTracker.freeEdge(edge);
    }
  }
  fresh.resize(freshBegin);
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
    } else if (r->running_) {
      // A first run that flushes from its body: the reaction runs again in the next flush, never
      // inside itself.
      r->schedule();
    } else {
      r->run();
    }
  }
  tracker.batch.clear();
  tracker.flushing = false;
}

bool pending() { return !gTracker.queue.empty(); }

}  // namespace ff::reactive
