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
// an Atom, which remembers the Lifetime itself.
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
    return (bits_ & kLifetimeTag) ? nullptr : reinterpret_cast<Atom*>(bits_);
  }
  Lifetime& lifetime() const {
    if (Atom* a = atom()) return a->lifetime();
    return *reinterpret_cast<Lifetime*>(bits_ & ~kLifetimeTag);
  }

  void checkAlive() const {
    FF_ASSERT_MAIN_THREAD();
    if (lifetime().ended()) throw LifetimeEnded();
  }

  // Creates the atom on first read, subscribes the running reaction and caches.
  void reportRead() {
    Atom* a = atom();
    if (a == nullptr) {
      a = Atom::create(lifetime());
      bits_ = reinterpret_cast<std::uintptr_t>(a);
    }
    a->reportRead();
  }

 private:
  static constexpr std::uintptr_t kLifetimeTag = 1;
  std::uintptr_t bits_;
};

// A property of a state object. The value lives in a plain field; reads inside a running reaction
// subscribe it; a write of the value the atom has cached does nothing; any other write notifies
// and stores. Equality is operator==: value equality for bools, ints, optionals and strings,
// identity for std::shared_ptr records and lists.
template <class T>
class Observable {
 public:
  explicit Observable(StateBase* owner, T initial = T{});

  const T& get() const {
    slot_.checkAlive();
    slot_.reportRead();
    return value_;
  }

  void set(T value) {
    FF_ASSERT_MAIN_THREAD();
    Atom* atom = slot_.atom();
    if (atom == nullptr) {  // nobody has read it, so nobody can be subscribed
      slot_.checkAlive();
      value_ = std::move(value);
      return;
    }
    if (atom->lifetime().ended()) throw LifetimeEnded();
    if (atom->cached() && value_ == value) return;  // the cache, while held, equals the field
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
