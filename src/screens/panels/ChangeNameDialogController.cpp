/*
 * Connects one rename dialog to whichever screen carries it and applies a finished rename to the
 * shared state. carry() has to run first: it stores the carrier that both later paths depend on. A
 * discard lowers only that carrier's panel flag, while a successful rename goes through onRenamed,
 * which updates the name text, the three panel flags and the main warrior before it clears the
 * rename.
 */
#include "screens/panels/ChangeNameDialogController.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "screens/Widgets.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/NameCharacterStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "widgets/ChangeButtonSprite.hpp"

namespace ff {

void ChangeNameDialogController::inject(Container& container) {
  nameCharacterStore_ = &container.get<NameCharacterStore>();
  characterMainStore_ = &container.get<CharacterMainStore>();
  homeDialogStore_ = &container.get<HomeDialogStore>();
  pveDialogStore_ = &container.get<PVEDialogStore>();
  landDialogStore_ = &container.get<LandDialogStore>();
}

void ChangeNameDialogController::declareRefs(engine::RefBinder& refs) {
  refs.bind("InputFieldCharacter", inputFieldCharacter_);
  refs.bind("Update", update_);
  refs.bind("Discard", discard_);
  refs.bind("Change_Name_Character_BG", body_);
}

void ChangeNameDialogController::carry(const Carrier& carrier) {
  // The first carrier wins: later calls are ignored, even with a different carrier, so handlers
  // and the reaction are never doubled.
  if (carried_) return;
  carried_ = true;
  carrier_ = carrier;

  // The dialog's own picture is the backdrop; the body takes taps so that they do not reach it.
  body_->setTakesClicks(true);
  clicks_.add(backdrop(), [this] { DiscardDialogChangeNameCharacter(); });
  clicks_.add(discard_, [this] { DiscardDialogChangeNameCharacter(); });
  // Enter presses "Update"; Escape taps the backdrop.
  if (scene().hasEngine()) {
    engine::KeyTargets& keys = scene().engine().input().keyTargets();
    keys.bind(engine::KeyCommand::Submit, gameObject(), update_->gameObject(), lifetime());
    keys.bind(engine::KeyCommand::Back, gameObject(), gameObject(), lifetime());
  }

  screens::watchOutcome(*nameCharacterStore_, lifetime(), carrier_.outcome, "nameCharacterState",
                        [this] { onRenamed(); });
}

void ChangeNameDialogController::onRenamed() {
  const Ref<WarriorModel> renamed = nameCharacterStore_->State.Warrior.get();
  // Without a warrior in the state there is no name to apply, so the dialog stays as it is.
  if (!renamed) return;
  if (carrier_.characterName) carrier_.characterName->setText(renamed->heroName);
  // Closed wherever it was opened: the home, arena and land screens.
  homeDialogStore_->HideChangeName();
  pveDialogStore_->HideChangeNamePVE();
  landDialogStore_->HideChangeNameLand();
  // The name is set on a copy, leaving the object that others may hold unchanged, and the store is
  // given a new Ref. With no main warrior loaded this step is skipped.
  if (const Ref<WarriorModel>& main = characterMainStore_->State.Warrior.get()) {
    Ref<WarriorModel> copy = main->ShallowCopy();
    copy->heroName = renamed->heroName;
    characterMainStore_->setMain(copy);
  }
  // Comes last, after the renamed warrior has been used for the text and the copy.
  nameCharacterStore_->forgetRename();
}

// Throws when the dialog object has no Button; none is added here.
engine::Handle<engine::Button> ChangeNameDialogController::backdrop() {
  return screens::requireComponent<engine::Button>(gameObject(), "backdrop");
}

void ChangeNameDialogController::DiscardDialogChangeNameCharacter() {
  switch (carrier_.screen) {
    case Screen::Home:
      homeDialogStore_->HideChangeName();
      break;
    case Screen::Land:
      landDialogStore_->HideChangeNameLand();
      break;
    case Screen::PVE:
      pveDialogStore_->HideChangeNamePVE();
      break;
  }
}

}  // namespace ff
