#pragma once

#include "reactive/DependencyList.hpp"
#include "reactive/InlineBody.hpp"
#include "reactive/Lifetime.hpp"
#include "reactive/Tracker.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace ff::reactive {

struct Edge;
class Atom;

using ErrorHandler = std::function<void(std::exception_ptr)>;

// A function that re-runs, once per flush, after a property it read in its last run changed.
//
// States: created -> running (body inside the creating call) -> idle <-> queued -> running ... ->
// disposed. A reaction is disposed when the first of its lifetimes ends; if that happens while it
// is queued or running, the object stays allocated until the scheduler is done with it.
//
// Tracking: a run walks a cursor along the dependency list its last run left. A read of the entry
// under the cursor moves it on; any other read takes trackOutOfOrder. Entries the cursor passed are
// kept, unless it jumped over them and they were not read later; the ones it never reached are
// dropped, and atoms new to the run join the end of the list. A run after some lifetime ended
// checks every read (Tracker::Context::checked).
class Reaction final : public Disposable {
 public:
  const std::string& name() const { return name_; }
  bool disposed() const { return disposed_; }
  void dispose() override;

  // Not for direct use: see reaction() below. The handler and the name are built in place from
  // what the caller gave (a literal name is copied with its length known, not moved).
  template <class F, class E, class N>
  Reaction(F&& body, E&& onError, N&& name)
      : body_(std::forward<F>(body)), onError_(std::forward<E>(onError)), name_(std::forward<N>(name)) {}

  // Registers a new reaction on its lifetimes (the second may be null) and runs it once.
  static void start(Reaction* reaction, Lifetime& stateLifetime, Lifetime* ownerLifetime);

  // Reactions come and go with screens; they are kept in a free list like atoms.
  static void* operator new(std::size_t size);
  static void operator delete(void* p);

  void schedule() {
    if (queued_ || disposed_) return;
    queued_ = true;
    gTracker.queue.push(this);
  }

 private:
  friend class Atom;
  friend class AtomSlot;
  friend void flush();
  ~Reaction() = default;

  struct Tracked;
  void run();
  [[gnu::noinline]] void runNested();
  Tracked track();
  void finishRun(const Tracked& run);
  void trackOutOfOrder(Atom& atom);
  void subscribe(Atom& atom);
  // The same for an atom nobody observes yet; returns the context's cursor as it leaves it.
  Dependency* subscribeFirst(Atom& atom);
  // The first read of a property (`slot` is its AtomSlot's word), in the usual case: in a run that
  // is not checked, past its old dependencies, with room in the list and in both pools. Creates
  // the atom, subscribes the running reaction and returns the new cursor; otherwise returns null
  // and does nothing. No calls, so the common first read saves no registers.
  static Dependency* subscribeNewAtomQuickly(Lifetime& owner, std::uintptr_t& slot);
  void list(Edge* edge);
  [[gnu::noinline]] static void addFresh(Edge* edge);
  // The rare parts of a run, out of line so that a run that changes nothing stays small.
  [[gnu::noinline]] void keepOnlyWhatWasRead(Dependency* position, std::uint64_t epoch, std::uint32_t freshBegin);
  [[gnu::noinline]] void releaseDependencies();
  [[gnu::noinline]] void releaseFresh(std::uint32_t freshBegin);
  [[gnu::noinline]] void reportError(const std::exception_ptr& error);
  void forgetDependency(Edge* edge);
  void destroyIfDone();

  // What a run and the scheduler touch comes first, together.
  InlineBody body_;
  bool queued_ = false;
  bool running_ = false;
  bool disposed_ = false;
  bool holes_ = false;  // the list holds entries of destroyed atoms, dropped by the next run
  std::uint64_t checkedThrough_ = gTracker.lifetimesEnded;  // see Tracker::Context::checked
  DependencyList dependencies_;
  ErrorHandler onError_;
  std::string name_;
  LifetimeLink stateLink_;
  LifetimeLink ownerLink_;
};

// Creates a reaction registered on `lifetime` and runs its body once, at once. `onError` receives
// whatever the body throws (null: the error is logged with the reaction's name). On an ended
// lifetime nothing is created and the body never runs.
template <class F, class E, class N>
  requires std::constructible_from<ErrorHandler, E&&> && std::constructible_from<std::string, N&&>
void reaction(Lifetime& lifetime, F&& body, E&& onError, N&& name) {
  if (lifetime.ended()) return;
  Reaction::start(new Reaction(std::forward<F>(body), std::forward<E>(onError), std::forward<N>(name)), lifetime,
                  nullptr);
}

// The same, registered on two lifetimes (a state object's and the controller's that shows it):
// whichever ends first disposes the reaction, so it never runs after its screen is gone.
template <class F, class E, class N>
  requires std::constructible_from<ErrorHandler, E&&> && std::constructible_from<std::string, N&&>
void reaction(Lifetime& stateLifetime, Lifetime& ownerLifetime, F&& body, E&& onError, N&& name) {
  if (stateLifetime.ended() || ownerLifetime.ended()) return;
  Reaction::start(new Reaction(std::forward<F>(body), std::forward<E>(onError), std::forward<N>(name)),
                  stateLifetime, &ownerLifetime);
}

// Runs every queued reaction once. Writes made during the flush queue reactions for the next flush.
void flush();

// True when some reaction is queued for the next flush.
bool pending();

}  // namespace ff::reactive
