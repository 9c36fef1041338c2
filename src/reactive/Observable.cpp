#include "reactive/Observable.hpp"

#include "reactive/Reaction.hpp"

namespace ff::reactive {

Dependency* AtomSlot::reportReadSlowly() {
  if (bits_ & kLifetimeTag) return reportFirstRead();
  Atom* a = reinterpret_cast<Atom*>(bits_ & ~kStale);
  bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
  a->reportRead();
  return gTracker.context.cursor;
}

Dependency* AtomSlot::reportFirstRead() {
  FF_ASSERT_MAIN_THREAD();
  Lifetime& owner = *reinterpret_cast<Lifetime*>(bits_ & ~kLifetimeTag);
  if (owner.ended()) throwLifetimeEnded();
  Atom* a = Atom::create(owner);
  bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
  return a->reportFirstRead();
}

}  // namespace ff::reactive
