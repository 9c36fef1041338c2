#pragma once

#include <functional>

namespace ff::reactive {

class Lifetime;

// Something a Lifetime disposes when it ends. A disposable may be registered on several lifetimes
// through several links; whichever lifetime ends first disposes it, and the disposable then unlinks
// itself from the others.
class Disposable {
 public:
  virtual void dispose() = 0;

 protected:
  ~Disposable() = default;
};

// An intrusive registration of a Disposable on one Lifetime. It owns nothing; unlinking is O(1).
class LifetimeLink {
 public:
  LifetimeLink() = default;
  LifetimeLink(const LifetimeLink&) = delete;
  LifetimeLink& operator=(const LifetimeLink&) = delete;
  ~LifetimeLink() { unlink(); }

  bool linked() const { return owner_ != nullptr; }
  void unlink();

 private:
  friend class Lifetime;
  Lifetime* owner_ = nullptr;
  LifetimeLink* prev_ = nullptr;
  LifetimeLink* next_ = nullptr;
  Disposable* target_ = nullptr;
};

// Owns disposables and ends once, disposing them in reverse order of registration. Reading or
// writing a property of a state object whose lifetime has ended throws; reactions and coroutines
// registered on it are gone. Ending also tells the reactive core (Tracker::lifetimesEnded), so
// that the next runs of reactions check every read again.
class Lifetime {
 public:
  Lifetime() = default;
  // A child lifetime ends when it is ended itself, when it is destroyed, or when its parent ends.
  explicit Lifetime(Lifetime& parent);
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime();

  bool ended() const { return ended_; }
  void end();

  // Registers `target` through `link`; a target registered on an already ended lifetime is
  // disposed at once.
  void add(LifetimeLink& link, Disposable& target);

  // Runs `callback` when the lifetime ends (at once if it already has).
  void onEnd(std::function<void()> callback);

 private:
  friend class LifetimeLink;
  class Callback;
  class ParentLink;

  LifetimeLink* head_ = nullptr;
  LifetimeLink* tail_ = nullptr;
  ParentLink* parentLink_ = nullptr;
  bool ended_ = false;
};

// Thrown when a property of a state object is read or written after its lifetime ended.
class LifetimeEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "lifetime has ended"; }
};

// Throws LifetimeEnded; out of line, so the checks on every property access stay small.
[[noreturn, gnu::noinline, gnu::cold]] void throwLifetimeEnded();

}  // namespace ff::reactive
