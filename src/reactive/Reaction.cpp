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

bool ReactionQueue::remove(Reaction* reaction) {
  Reaction** const last = data_ + size_;
  Reaction** at = std::find(data_, last, reaction);
  if (at == last) return false;
  std::copy(at + 1, last, at);
  --size_;
  return true;
}

void ReactionQueue::grow() {
  const std::size_t capacity = capacity_ == 0 ? 64 : capacity_ * 2;
  auto* data = static_cast<Reaction**>(::operator new(sizeof(Reaction*) * capacity));
  std::copy(data_, data_ + size_, data);
  ::operator delete(data_);
  data_ = data;
  capacity_ = capacity;
}

void* Reaction::operator new(std::size_t) { return reactionPool.allocate(); }
void Reaction::operator delete(void* p) { reactionPool.release(p); }

void Reaction::start(Reaction* reaction, Lifetime& stateLifetime, Lifetime* ownerLifetime) {
  stateLifetime.add(reaction->stateLink_, *reaction);
  if (ownerLifetime != nullptr) ownerLifetime->add(reaction->ownerLink_, *reaction);
  reaction->run();
}

// A run's part between setting the tracking context up and taking it down: what finishRun needs.
struct Reaction::Tracked {
  Dependency* position;  // where the cursor stopped
  std::uint64_t ends;    // Tracker::lifetimesEnded when the run began
  std::uint64_t epoch;
  std::uint32_t freshBegin;
  bool skipped;
  std::exception_ptr error;
};

// Outside runs the idle context is the reaction and the cursor: there is nothing to keep, and a
// top-level run (every run of a flush) only resets them.
void Reaction::run() {
  Tracker::Context& context = gTracker.context;
  if (context.reaction != nullptr) [[unlikely]] {
    runNested();
    return;
  }
  Tracked run = track();
  context.reaction = nullptr;
  context.cursor = &gNoDependencies;
  context.checked = false;
  finishRun(run);
}

// A reaction created inside another's body runs nested; the outer run's context comes back after.
// (The context is saved and set field by field: whole-struct copies load wide words over the
// narrow stores of the cursor just made, which the processor cannot forward.)
void Reaction::runNested() {
  Tracker::Context& context = gTracker.context;
  const Tracker::Context outer = context;
  Tracked run = track();
  context = outer;
  if (outer.reaction->disposed_) {
    // The nested run disposed the outer reaction: its remaining reads subscribe nothing.
    context.reaction = nullptr;
    context.cursor = &gNoDependencies;
  } else if (gTracker.lifetimesEnded != run.ends) {
    context.check();  // a lifetime ended while the outer run was suspended
  }
  finishRun(run);
}

inline Reaction::Tracked Reaction::track() {
  Tracker& tracker = gTracker;
  Tracker::Context& context = tracker.context;
  Tracked run{nullptr, tracker.lifetimesEnded, tracker.epoch + 2,
              static_cast<std::uint32_t>(tracker.fresh.size()), false, nullptr};
  tracker.epoch = run.epoch;
  context.reaction = this;
  context.cursor = dependencies_.begin();
  context.epoch = run.epoch;
  context.freshBegin = run.freshBegin;
  context.skipped = false;
  context.checked = false;
  if (checkedThrough_ != run.ends) context.check();
  running_ = true;
  try {
    body_();
  } catch (...) {
    run.error = std::current_exception();
  }
  run.position = context.position();
  run.skipped = context.skipped;
  return run;
}

inline void Reaction::finishRun(const Tracked& run) {
  Tracker& tracker = gTracker;
  // Keep only what this run read; a run that read exactly its old dependencies has nothing to do.
  if (disposed_) [[unlikely]] {
    releaseDependencies();
    releaseFresh(run.freshBegin);
  } else {
    if (run.position != dependencies_.end() || run.skipped || holes_ ||
        tracker.fresh.size() != run.freshBegin) {
      keepOnlyWhatWasRead(run.position, run.epoch, run.freshBegin);
    }
    // Every dependency left was read while its lifetime lived; if none ended since, the next run
    // needs no checks.
    if (tracker.lifetimesEnded == run.ends) checkedThrough_ = run.ends;
  }
  running_ = false;

  if (run.error) [[unlikely]] reportError(run.error);
  if (disposed_) [[unlikely]] destroyIfDone();  // by the body or by the error handler
}

void Reaction::reportError(const std::exception_ptr& error) {
  if (disposed_) return;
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

// A read that is not the entry under the cursor (or any read of a checked run), the first of this
// atom in this run to be so: the atom's stamp rules out the later ones, unless a nested run
// overwrote it.
void Reaction::trackOutOfOrder(Atom& atom) {
  Tracker::Context& context = gTracker.context;
  Dependency* const begin = dependencies_.begin();
  Dependency* const end = dependencies_.end();
  Dependency* cursor = context.position();
  if (cursor != begin && cursor[-1].atom == &atom) return;  // the same property read twice in a row
  while (cursor != end && cursor->atom == nullptr) ++cursor;  // holes of destroyed atoms
  if (cursor != end && cursor->atom == &atom) {
    context.moveTo(cursor + 1);
    return;
  }
  context.moveTo(cursor);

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
    context.moveTo(at + 1);
    return;
  }
  subscribe(atom);
}

// Subscribes the running reaction to an atom it has no edge to.
void Reaction::subscribe(Atom& atom) {
  Edge* edge = gTracker.newEdge();
  edge->atom = &atom;
  edge->reaction = this;
  edge->mark = gTracker.context.epoch;
  atom.appendObserver(edge);
  list(edge);
}

Dependency* Reaction::subscribeFirst(Atom& atom) {
  Tracker::Context& context = gTracker.context;
  Edge* edge = gTracker.newEdge();
  *edge = {&atom, this, nullptr, nullptr, context.epoch, Edge::kFresh};
  atom.observers_ = edge;
  atom.lastObserver_ = edge;
  list(edge);
  return context.cursor;
}

// Enters a new edge of the running reaction in its dependency list, or among the fresh ones.
void Reaction::list(Edge* edge) {
  Tracker::Context& context = gTracker.context;
  Dependency*& position = context.checked ? context.held : context.cursor;
  if (position == dependencies_.end()) [[likely]] {
    // Past the old dependencies (a first run always is): the list grows in read order.
    edge->index = dependencies_.size();
    position = dependencies_.append(edge->atom, edge);
  } else {
    // Old dependencies may still be read, under the cursor: this one joins the list at the end.
    edge->index = Edge::kFresh;
    addFresh(edge);
  }
}

void Reaction::addFresh(Edge* edge) { gTracker.fresh.push_back(edge); }

// `position` is where the run's cursor stopped; `epoch` the run's number.
void Reaction::keepOnlyWhatWasRead(Dependency* position, std::uint64_t epoch, std::uint32_t freshBegin) {
  Dependency* const begin = dependencies_.begin();
  Dependency* const end = dependencies_.end();
  const std::uint64_t skippedMark = epoch + 1;
  Dependency* out = begin;
  for (Dependency* d = begin; d != position; ++d) {
    if (d->atom == nullptr) continue;
    if (d->edge->mark == skippedMark) {
      unlinkObserver(d->edge);
      gTracker.freeEdge(d->edge);
      continue;
    }
    d->edge->index = static_cast<std::uint32_t>(out - begin);
    *out++ = *d;
  }
  for (Dependency* d = position; d != end; ++d) {
    if (d->atom == nullptr) continue;
    unlinkObserver(d->edge);
    gTracker.freeEdge(d->edge);
  }
  holes_ = false;
  dependencies_.truncate(static_cast<std::uint32_t>(out - begin));

  std::vector<Edge*>& fresh = gTracker.fresh;
  for (std::size_t i = freshBegin; i < fresh.size(); ++i) {
    if (Edge* edge = fresh[i]) {
      edge->index = dependencies_.size();
      dependencies_.append(edge->atom, edge);
    }
  }
  fresh.resize(freshBegin);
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
  releaseDependencies();
  destroyIfDone();
}

// Drops every subscription of the list.
void Reaction::releaseDependencies() {
  Dependency* const end = dependencies_.end();
  for (Dependency* d = dependencies_.begin(); d != end; ++d) {
    if (d->atom == nullptr) continue;
    unlinkObserver(d->edge);
    gTracker.freeEdge(d->edge);
  }
  dependencies_.truncate(0);
  holes_ = false;
}

// Drops the subscriptions a run made from `freshBegin` on that had not joined the list.
void Reaction::releaseFresh(std::uint32_t freshBegin) {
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
    if (!gTracker.queue.remove(this)) return;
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
