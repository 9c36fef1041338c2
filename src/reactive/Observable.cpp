#include "reactive/Observable.hpp"

namespace ff::reactive {

Dependency* AtomSlot::reportReadSlowly() {
  if ((bits_ & kLifetimeTag) == 0) {
    Atom* a = reinterpret_cast<Atom*>(bits_ & ~kStale);
    bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
    a->reportRead();
  } else {
    reportFirstRead();
  }
  return gTracker.context.cursor;
}

void AtomSlot::reportFirstRead() {
  checkAlive();
  Atom* a = Atom::create(lifetime());
  bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
  a->reportFirstRead();
}

}  // namespace ff::reactive
