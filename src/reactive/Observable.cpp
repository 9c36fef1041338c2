/*
 * Handles reads whose slot word differs from the entry under the cursor. A word tagged as a
 * Lifetime is replaced by a new atom; otherwise kStale is cleared and the atom reports the read.
 * The cursor returned is what AtomSlot::reportRead stores.
 */
#include "reactive/Observable.hpp"

#include "reactive/Reaction.hpp"

namespace ff::reactive {

Dependency* AtomSlot::reportReadSlowly() {
  if (bits_ & kLifetimeTag) return reportFirstRead();
  Atom* a = reinterpret_cast<Atom*>(bits_ & ~kStale);
  bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
  // If only kStale differed, the atom is still the next entry and this just advances the cursor.
  a->reportRead();
  return gTracker.context.cursor;
}

Dependency* AtomSlot::reportFirstRead() {
  FF_ASSERT_MAIN_THREAD();
  Lifetime& owner = *reinterpret_cast<Lifetime*>(bits_ & ~kLifetimeTag);
  if (owner.ended()) throwLifetimeEnded();
  if (Dependency* cursor = Reaction::subscribeNewAtomQuickly(owner, bits_)) [[likely]] return cursor;
  return createAtom(owner);
}

Dependency* AtomSlot::createAtom(Lifetime& owner) {
  Atom* a = Atom::create(owner);
  bits_ = reinterpret_cast<std::uintptr_t>(a);  // cached
  return a->reportFirstRead();
}

Dependency* Reaction::subscribeNewAtomQuickly(Lifetime& owner, std::uintptr_t& slot) {
  Tracker::Context& context = gTracker.context;
  Reaction* reaction = context.reaction;
  // Refusals come before anything is taken or changed, so createAtom can start afresh.
  if (reaction == nullptr || context.checked || gAtomPool.empty() || gEdgePool.empty()) return nullptr;
  DependencyList& list = reaction->dependencies_;
  if (context.cursor != list.end() || list.full()) return nullptr;
  Atom* atom = static_cast<Atom*>(gAtomPool.take());
  Edge* edge = static_cast<Edge*>(gEdgePool.take());
  new (atom) Atom(owner, edge, context.epoch);
  *edge = {atom, reaction, nullptr, nullptr, context.epoch, list.size()};
  slot = reinterpret_cast<std::uintptr_t>(atom);  // cached
  // The edge's index is the size before this append: with 2 entries it is 2, and the size becomes
  // 3.
  context.cursor = list.appendToRoom(atom, edge);
  return context.cursor;
}

}  // namespace ff::reactive
