#include "reactive/Observable.hpp"

namespace ff::reactive {

void AtomSlot::reportReadSlowly() {
  if ((bits_ & kLifetimeTag) == 0) {
    // Kept small (no calls but the tail call), as every first read after a write comes here.
    Atom* a = reinterpret_cast<Atom*>(bits_ & ~kStale);
    bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
    a->reportRead();
    return;
  }
  reportFirstRead();
}

void AtomSlot::reportFirstRead() {
  checkAlive();
  Atom* a = Atom::create(lifetime());
  bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
  a->reportFirstRead();
}

}  // namespace ff::reactive
