#include "reactive/Observable.hpp"

namespace ff::reactive {

void AtomSlot::reportReadSlowly() {
  Atom* a;
  if (bits_ & kLifetimeTag) {
    checkAlive();
    a = Atom::create(lifetime());
  } else {
    a = atom();
  }
  bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
  a->reportRead();
}

}  // namespace ff::reactive
