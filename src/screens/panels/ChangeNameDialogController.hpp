#pragma once

#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/InputField.hpp"
#include "engine/Text.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/OptionalWidget.hpp"
#include "screens/OutcomeReaction.hpp"

#include <string>

namespace ff {

class ChangeButtonSprite;
class CharacterMainStore;
class HomeDialogStore;
class LandDialogStore;
class NameCharacterStore;
class PVEDialogStore;

// The change-name dialog: one template that the home, land and arena screens carry, with the new
// name typed in "InputFieldCharacter" (at most 20 characters). "Discard" and a tap on the dimmed
// backdrop close the dialog on the screen that carries it; its body ("Change_Name_Character_BG")
// takes taps so that they do not reach the backdrop. Its "Update" button belongs to whoever opened
// the dialog for a warrior (the warrior panel binds it to the warrior it shows), so one tap sends
// one rename.
//
// The reaction "nameCharacterState" finishes a rename made through the shared NameCharacterStore:
// a failure shows the error dialog and empties the message; a success shows the new name on the
// carrying screen, closes the dialog on all three screens, makes the main warrior a copy with the
// new name and forgets the rename.
//
// The dialog starts hidden, so the screen that carries it wires it when that screen becomes
// active (carry), lending its busy indicator, its error dialog and its name text: a rename's
// outcome shows whether the dialog is open or not.
class ChangeNameDialogController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "ChangeNameDialogController";

  // The screens that carry the dialog, each closing it through its own panel flag store.
  enum class Screen { Home, Land, PVE };

  // What the carrying screen lends the dialog.
  struct Carrier {
    Screen screen = Screen::Home;
    screens::OutcomeView outcome;                              // its busy indicator and error dialog
    screens::OptionalWidget<engine::Text> characterName;  // where it shows the main warrior's name
  };

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  // Connects the buttons and the backdrop and creates the rename reaction, once, for `carrier`.
  void carry(const Carrier& carrier);

  // The name typed in the field, and the name the field is filled with.
  const std::string& typedName() const { return inputFieldCharacter_->text(); }
  // Puts the main warrior's name into the field, unless the dialog is open: then the player is
  // typing, and a warrior record read again meanwhile must not take their text away.
  void fillName(const std::string& heroName) {
    if (!gameObject().activeInHierarchy()) inputFieldCharacter_->setText(heroName);
  }

  // "Discard" and the backdrop: closes the dialog on the carrying screen.
  void DiscardDialogChangeNameCharacter();

  // The dialog's parts, for the panels that open it for a warrior.
  const engine::Handle<engine::InputField>& inputField() const { return inputFieldCharacter_; }
  const engine::Handle<ChangeButtonSprite>& update() const { return update_; }
  const engine::Handle<ChangeButtonSprite>& discard() const { return discard_; }
  const engine::Handle<engine::Image>& body() const { return body_; }
  // The dimmed backdrop's button (the dialog object's own).
  engine::Handle<engine::Button> backdrop();

 private:
  void onRenamed();

  NameCharacterStore* nameCharacterStore_ = nullptr;
  CharacterMainStore* characterMainStore_ = nullptr;
  HomeDialogStore* homeDialogStore_ = nullptr;
  PVEDialogStore* pveDialogStore_ = nullptr;
  LandDialogStore* landDialogStore_ = nullptr;

  // Set in the template.
  engine::Handle<engine::InputField> inputFieldCharacter_;  // "InputFieldCharacter"
  engine::Handle<ChangeButtonSprite> update_;               // "Update"
  engine::Handle<ChangeButtonSprite> discard_;              // "Discard"
  engine::Handle<engine::Image> body_;                      // "Change_Name_Character_BG"

  Carrier carrier_;
  bool carried_ = false;
  ClickSubscriptions clicks_;
};

}  // namespace ff
