#include "reactive/Reaction.hpp"

#include "async/Log.hpp"
#include "reactive/Atom.hpp"
#include "reactive/Pool.hpp"
#include "reactive/Tracker.hpp"

namespace ff::reactive {
namespace {

Pool<Edge>& edgePool() {
  static Pool<Edge> pool;
  return pool;
}

}  // namespace

void unlinkObserver(Edge* edge) {
  Atom* atom = edge->atom;
  (edge->prevObserver ? edge->prevObserver->nextObserver : atom->observers_) = edge->nextObserver;
  (edge->nextObserver ? edge->nextObserver->prevObserver : atom->lastObserver_) = edge->prevObserver;
}

Tracker& Tracker::instance() {
  static Tracker tracker;
  return tracker;
}

Edge* Tracker::newEdge() { return static_cast<Edge*>(edgePool().allocate()); }
void Tracker::freeEdge(Edge* edge) { edgePool().release(edge); }

Reaction::Reaction(std::function<void()> body, ErrorHandler onError, std::string name)
    : body_(std::move(body)), onError_(std::move(onError)), name_(std::move(name)) {}

Reaction* Reaction::start(std::function<void()> body, ErrorHandler onError, std::string name) {
  return new Reaction(std::move(body), std::move(onError), std::move(name));
}

void reaction(Lifetime& lifetime, std::function<void()> body, ErrorHandler onError,
              std::string name) {
  if (lifetime.ended()) return;
  Reaction* r = Reaction::start(std::move(body), std::move(onError), std::move(name));
  lifetime.add(r->stateLink_, *r);
  r->run();
}

void reaction(Lifetime& stateLifetime, Lifetime& ownerLifetime, std::function<void()> body,
              ErrorHandler onError, std::string name) {
  if (stateLifetime.ended() || ownerLifetime.ended()) return;
  Reaction* r = Reaction::start(std::move(body), std::move(onError), std::move(name));
  stateLifetime.add(r->stateLink_, *r);
  ownerLifetime.add(r->ownerLink_, *r);
  r->run();
}

void Reaction::run() {
  Tracker& tracker = Tracker::instance();
  // A reaction created inside another's body runs nested; the outer run's context comes back after.
  const Tracker::Context outer = tracker.context;
  Edge* tail = dependencies_;
  while (tail != nullptr && tail->nextDependency != nullptr) tail = tail->nextDependency;
  tracker.context = {this, dependencies_, tail};
  epoch_ = ++tracker.epoch;
  running_ = true;

  std::exception_ptr error;
  try {
    body_();
  } catch (...) {
    error = std::current_exception();
  }
  tracker.context = outer;

  // Keep only what this run read.
  Edge** slot = &dependencies_;
  while (Edge* edge = *slot) {
    if (edge->epoch == epoch_) {
      slot = &edge->nextDependency;
    } else {
      *slot = edge->nextDependency;
      unlinkObserver(edge);
      tracker.freeEdge(edge);
    }
  }
  running_ = false;

  if (error && !disposed_) {
    try {
      if (onError_) {
        onError_(error);
      } else {
        log::errorf("{}: {}", name_, describe(error));
      }
    } catch (...) {
      log::errorf("{}: the error handler failed: {}", name_, describe(std::current_exception()));
    }
  }
  if (disposed_) {
    releaseDependencies();
    destroyIfDone();
  }
}

void Reaction::schedule() {
  if (queued_ || disposed_) return;
  queued_ = true;
  Tracker::instance().queue.push_back(this);
}

void Reaction::dispose() {
  if (disposed_) return;
  disposed_ = true;
  stateLink_.unlink();
  ownerLink_.unlink();
  if (running_) return;  // run() finishes the disposal when the body returns
  releaseDependencies();
  destroyIfDone();
}

void Reaction::releaseDependencies() {
  Tracker& tracker = Tracker::instance();
  while (Edge* edge = dependencies_) {
    dependencies_ = edge->nextDependency;
    unlinkObserver(edge);
    tracker.freeEdge(edge);
  }
}

void Reaction::destroyIfDone() {
  // A queued reaction is still referenced by the scheduler's queue; flush deletes it.
  if (disposed_ && !queued_ && !running_) delete this;
}

void flush() {
  Tracker& tracker = Tracker::instance();
  if (tracker.flushing) return;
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

bool pending() { return !Tracker::instance().queue.empty(); }

std::string describe(std::exception_ptr error) {
  if (!error) return "no error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace ff::reactive
