#pragma once

#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "models/WarriorModels.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/OutcomeReaction.hpp"
#include "screens/panels/DialogController.hpp"
#include "screens/panels/WarriorRow.hpp"

#include <string>
#include <vector>

namespace ff {

class ChangeNameDialogController;
class CharacterMainStore;
class NameCharacterStore;
class WarriorStore;

// The warrior panel, one template carried by the home, land and arena screens. It lists the
// player's warriors (rows made from the row template `itemWarrior` under `gameParent`, in the
// roster's order), shows one in detail (picture, three sliders, energy, name), makes the one shown
// the main warrior (`buttonQuickSelect`), renames it through the change-name dialog of the screen
// that carries the panel, and leads to the inventory (`goToInventory`).
//
// The panel is shown and hidden through the panel flag stores only, and since it exists on three
// screens every show or hide goes to all three. The screen that carries it hands it its change-name
// dialog (carry) before the panel is first shown; whenever the panel shows a warrior in detail,
// that dialog's "Update" renames that warrior and nothing else, through the panel's own
// NameCharacterStore (a component of the panel object).
//
// Its reactions, made when it is first shown, keep running while it is hidden:
// "listWarriorState" rebuilds the rows whenever the roster is read (an empty roster closes the
// panel), "SelectWarriorState" takes a default selection in as the main warrior and closes the
// panel, and "changeNamecharacterState" finishes a rename (the row's name, and the main warrior's
// when it was the one renamed). Failures show in the panel's own error dialog.
class ZendrikWarriorDialogControllere final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "ZendrikWarriorDialogControllere";

  ZendrikWarriorDialogControllere() : DialogController(Panel::ZendrikWarrior) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  // The carrying screen's change-name dialog, handed over once when that screen becomes active.
  void carry(const engine::Handle<ChangeNameDialogController>& changeName);

  void CreateListWarrior(const Ref<std::vector<Ref<WarriorModel>>>& listWarrior);
  void clearContent();
  void DisplayDetailWarrior(const Ref<WarriorModel>& warriorModel);
  void displayDefaultCharacterInList(const Ref<WarriorModel>& warriorModel);
  void DetailWarrior(const Ref<WarriorModel>& warriorModel);
  void QuickSelect(const Ref<WarriorModel>& warriorModel);
  void changeNameWarriorList(const Ref<WarriorModel>& warriorModel);
  void DisplayDialogChangenameCharacter();
  void DiscardDialogChangeNameCharacter();
  void ChangeNameCharacter(const Ref<WarriorModel>& warriorModel);
  void GoToInventory();
  void ShowDialogError(const std::string& message);

  // The rows of the last list, in the roster's order.
  const std::vector<WarriorRow>& rows() const { return rows_; }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void resolve();
  void startOnce();
  void createReactions();
  void onRenamed();
  void hidePanel();
  // The main warrior as it is now, read without subscribing a reaction to it.
  Ref<WarriorModel> currentMain() const;
  ChangeNameDialogController& changeName() const;

  // Injected; the rename store is the panel's own.
  WarriorStore* warriorStore_ = nullptr;
  CharacterMainStore* characterMainStore_ = nullptr;
  NameCharacterStore* nameCharacterStore_ = nullptr;

  // Set in the template.
  engine::Handle<engine::GameObject> itemWarrior_;
  engine::Handle<engine::GameObject> gameParent_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::Button> characterName_;
  engine::Handle<engine::Image> characterImage_;
  engine::Handle<engine::Slider> sliderStrength_;
  engine::Handle<engine::Slider> sliderSpeed_;
  engine::Handle<engine::Slider> slideDefend_;
  engine::Handle<engine::Text> energy_;
  engine::Handle<engine::Button> buttonQuickSelect_;
  engine::Handle<ChangeButtonSprite> goToInventory_;

  // Handed over by the carrying screen, and found when first shown.
  engine::Handle<ChangeNameDialogController> changeName_;
  engine::Handle<engine::Text> nameText_;  // "Name" in the name area

  Ref<WarriorModel> characterMain_;  // the main warrior when the panel was last shown
  std::vector<WarriorRow> rows_;
  screens::OutcomeView outcome_;
  ClickSubscriptions clicks_;
  ClickSubscriptions rowClicks_;
  ClickSubscriptions quickSelectClick_;
  ClickSubscriptions updateClick_;
  bool started_ = false;
};

}  // namespace ff
