#pragma once

#include "reactive/Atom.hpp"
#include "reactive/Lifetime.hpp"
#include "reactive/MainThread.hpp"
#include "reactive/StateBase.hpp"

#include <cstdint>
#include <utility>

namespace ff::reactive {

// The part of Observable<T> that does not depend on T. One word: while nobody has read the
// property it holds the owner's Lifetime (tagged in the low bit); the first read replaces it with
// an Atom, which remembers the Lifetime itself. Next to the atom's address the word holds whether
// the value is cached: a read caches, a write that notifies drops the cache (sets kStale). While
// the cache is held it equals the field, so the equal-write rule only needs the flag.
//
// A read compares the whole word with the entry its reaction expects next: equal means an atom
// that is cached already and read in the order of the last run, and that read is done. Anything
// else (no atom yet, a stale cache, a read out of order or outside runs) takes the slow path.
class AtomSlot {
 public:
  explicit AtomSlot(Lifetime& lifetime)
      : bits_(reinterpret_cast<std::uintptr_t>(&lifetime) | kLifetimeTag) {}
  AtomSlot(const AtomSlot&) = delete;
  AtomSlot& operator=(const AtomSlot&) = delete;
  ~AtomSlot() {
    if (Atom* a = atom()) Atom::destroy(a);
  }

  Atom* atom() const {
    return (bits_ & kLifetimeTag) ? nullptr : reinterpret_cast<Atom*>(bits_ & ~kStale);
  }
  Lifetime& lifetime() const {
    if (Atom* a = atom()) return a->lifetime();
    return *reinterpret_cast<Lifetime*>(bits_ & ~kLifetimeTag);
  }
  // Whether there is an atom and a read has cached the value since the last write that notified:
  // one test of the word for the common write. The atom is then the word itself.
  bool holdsCachedAtom() const { return (bits_ & (kLifetimeTag | kStale)) == 0; }
  Atom* cachedAtom() const { return reinterpret_cast<Atom*>(bits_); }
  void dropCache() { bits_ |= kStale; }

  void checkAlive() const {
    FF_ASSERT_MAIN_THREAD();
    if (lifetime().ended()) throwLifetimeEnded();
  }

  // Inlined into every get(), with the slow path out of line (the build links with LTO, which
  // would otherwise pull it in and make this too big to inline). Both paths end by storing the
  // cursor from a register (the slow path returns where it left it), so in a loop of reads the
  // compiler carries the cursor in that register instead of loading it back each time.
  [[gnu::always_inline]] void reportRead() {
    FF_ASSERT_MAIN_THREAD();
    Tracker::Context& context = gTracker.context;
    Dependency* cursor = context.cursor;
    if (reinterpret_cast<std::uintptr_t>(cursor->atom) == bits_) [[likely]] {
      context.cursor = cursor + 1;  // the entry shows the lifetime alive (Tracker::Context::checked)
      return;
    }
    context.cursor = reportReadSlowly();
  }

 private:
  static constexpr std::uintptr_t kLifetimeTag = 1;
  static constexpr std::uintptr_t kStale = 2;  // atoms are aligned to at least 8

  // Caches, and lets the atom check the lifetime and subscribe the running reaction; returns the
  // tracking context's cursor as it leaves it.
  [[gnu::noinline]] Dependency* reportReadSlowly();
  // Creates the atom (checking the lifetime), caches, and subscribes the running reaction.
  [[gnu::noinline]] Dependency* reportFirstRead();
  [[gnu::noinline]] Dependency* createAtom(Lifetime& owner);

  std::uintptr_t bits_;
};

// A property of a state object. The value lives in a plain field; reads inside a running reaction
// subscribe it; a write of the value a read has cached does nothing; any other write notifies
// and stores. Equality is operator==: value equality for bools, ints, optionals and strings,
// identity for std::shared_ptr records and lists.
template <class T>
class Observable {
 public:
  explicit Observable(StateBase* owner, T initial = T{});

  const T& get() const {
    slot_.reportRead();
    return value_;
  }

  void set(T value) {
    FF_ASSERT_MAIN_THREAD();
    Atom* atom;
    if (slot_.holdsCachedAtom()) [[likely]] {  // read since the last write that notified
      atom = slot_.cachedAtom();
      if (atom->lifetime().ended()) throwLifetimeEnded();
      // The cache, while held, equals the field. (An equal write is laid out as the straight path:
      // it is the cheap one, and a changing write pays for its notification anyway.)
      if (value_ == value) [[likely]] return;
      slot_.dropCache();
    } else {
      atom = slot_.atom();
      if (atom == nullptr) {  // nobody has read it, so nobody can be subscribed
        slot_.checkAlive();
        value_ = std::move(value);
        return;
      }
      if (atom->lifetime().ended()) throwLifetimeEnded();
    }
    atom->invalidate();
    value_ = std::move(value);
  }

  const T& operator()() const { return get(); }
  operator const T&() const { return get(); }  // NOLINT: reads like the plain field it stands for
  Observable& operator=(T value) {
    set(std::move(value));
    return *this;
  }
  Observable& operator=(const Observable&) = delete;
  Observable(const Observable&) = delete;

  // The value without subscribing or caching, for diagnostics and the benchmark's size checks.
  const T& peek() const { return value_; }

 private:
  mutable T value_;
  mutable AtomSlot slot_;
};

template <class T>
Observable<T>::Observable(StateBase* owner, T initial)
    : value_(std::move(initial)), slot_(owner->Lifetime()) {}

}  // namespace ff::reactive
