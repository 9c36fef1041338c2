/*
 * Handles property reads that the inline compare rejects, marking the value cached and subscribing
 * the running reaction.
 */
#include "reactive/Observable.hpp"

namespace ff::reactive {

Dependency* AtomSlot::reportReadSlowly() {
  if (bits_ & kLifetimeTag) return reportFirstRead();
  Atom* a = reinterpret_cast<Atom*>(bits_ & ~kStale);
  bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
  a->reportRead();
  return gTracker.context.cursor;
}

Dependency* AtomSlot::reportFirstRead() {
  // Throws before the atom exists, leaving the slot's tagged lifetime in place.
  checkAlive();
  Atom* a = Atom::create(lifetime());
  bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
  a->reportFirstRead();
  return gTracker.context.cursor;
}

}  // namespace ff::reactive
