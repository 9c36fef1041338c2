/*
 * Passes a state name on to the bound animator, and does nothing when the handle yields no
 * animator.
 */
#include "screens/MonsterCommonController.hpp"

#include "engine/RefBinder.hpp"

namespace ff {

void MonsterCommonController::declareRefs(engine::RefBinder& refs) { refs.bind("monster", monster_); }

void MonsterCommonController::play(std::string_view state) {
  if (engine::Animator* animator = monster_.get()) animator->play(state);
}

}  // namespace ff
