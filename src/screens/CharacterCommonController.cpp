/*
 * Passes animation state names to the bound animator, and does nothing when the handle yields no
 * animator.
 */
#include "screens/CharacterCommonController.hpp"

#include "engine/RefBinder.hpp"

namespace ff {

void CharacterCommonController::declareRefs(engine::RefBinder& refs) { refs.bind("character", character_); }

void CharacterCommonController::play(std::string_view state) {
  if (engine::Animator* animator = character_.get()) animator->play(state);
}

}  // namespace ff
