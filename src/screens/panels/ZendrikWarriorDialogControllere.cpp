/*
 * Drives the warrior panel from three stores: the roster, the main warrior and the panel's own
 * rename store. Taps on rows and buttons either redraw the detail area or send a request to a
 * store, and the answers come back through the reactions, which update rows, detail and main
 * warrior. The detail area is drawn in one place, DisplayDetailWarrior, which also binds the
 * select and "Update" buttons to the warrior it shows. The change-name dialog has to be handed
 * over before the first enable, because setup throws without it.
 */
#include "screens/panels/ZendrikWarriorDialogControllere.hpp"

#include "log/Log.hpp"
#include "engine/GameObject.hpp"
#include "engine/InputField.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ChangeNameDialogController.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/NameCharacterStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/StoreComponent.hpp"
#include "stores/WarriorStore.hpp"
#include "tables/CharacterImage.hpp"
#include "widgets/ChangeButtonSprite.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace ff {
namespace {

// The longest name the change-name field takes, in characters (code points).
constexpr std::size_t kNameCharacterLimit = 20;

}  // namespace

void ZendrikWarriorDialogControllere::inject(Container& container) {
  DialogController::inject(container);
  warriorStore_ = &container.get<WarriorStore>();
  characterMainStore_ = &container.get<CharacterMainStore>();
}

void ZendrikWarriorDialogControllere::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("itemWarrior", itemWarrior_);
  refs.bind("gameParent", gameParent_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
  refs.bind("characterName", characterName_);
  refs.bind("characterImage", characterImage_);
  refs.bind("sliderStrength", sliderStrength_);
  refs.bind("sliderSpeed", sliderSpeed_);
  refs.bind("slideDefend", slideDefend_);
  refs.bind("energy", energy_);
  refs.bind("buttonQuickSelect", buttonQuickSelect_);
  refs.bind("goToInventory", goToInventory_);
}

// The first handle that tests true is kept, and later calls change nothing while it still does.
void ZendrikWarriorDialogControllere::carry(const engine::Handle<ChangeNameDialogController>& changeName) {
  if (!changeName_) changeName_ = changeName;
}

// Throws instead of returning null, so callers use the reference without a check of their own.
ChangeNameDialogController& ZendrikWarriorDialogControllere::changeName() const {
  if (!changeName_) {
    throw std::runtime_error(fmt::format("{}: {}: no change-name dialog: the screen that carries the panel hands it over",
                                         scene().name(), gameObject().path()));
  }
  return *changeName_;
}

Ref<WarriorModel> ZendrikWarriorDialogControllere::currentMain() const { return characterMainStore_->State.Warrior.peek(); }

// On the first enable, resolve has to run before anything is drawn, since the detail area writes
// to nameText_, which is found there. The listeners and reactions follow in startOnce; later
// enables only redraw, so nothing is connected twice. Without a main warrior the detail area keeps
// its earlier content.
void ZendrikWarriorDialogControllere::onEnable() {
  DialogController::onEnable();
  const bool first = !started_;
  if (first) resolve();
  // Each time the panel is shown it starts on the main warrior.
  characterMain_ = currentMain();
  if (characterMain_) {
    displayDefaultCharacterInList(characterMain_);
    DisplayDetailWarrior(characterMain_);
    changeName().inputField()->setText(characterMain_->heroName);
  }
  if (first) startOnce();
}

void ZendrikWarriorDialogControllere::resolve() {
  changeName();  // fails loudly when no screen handed one over
  engine::GameObject& self = gameObject();
  nameCharacterStore_ = storeOn<NameCharacterStore>(self);
  if (nameCharacterStore_ == nullptr) {
    throw std::runtime_error(fmt::format("{}: {} has no NameCharacterStore of its own", scene().name(), self.path()));
  }
  nameText_ = screens::requireChild<engine::Text>(characterName_->gameObject(), "Name", "characterName");
  // Filled before startOnce runs, because createReactions passes this view to each of its three
  // reactions.
  outcome_ = {.loading = loading_, .dialogError = dialogError_, .logsErrors = true};
}

void ZendrikWarriorDialogControllere::startOnce() {
  started_ = true;
  ChangeNameDialogController& dialog = changeName();
  engine::GameObject& self = gameObject();
  dialog.inputField()->setCharacterLimit(kNameCharacterLimit);
  clicks_.add(goToInventory_, [this] { GoToInventory(); });
  clicks_.add(characterName_, [this] { DisplayDialogChangenameCharacter(); });
  clicks_.add(dialog.discard(), [this] { DiscardDialogChangeNameCharacter(); });
  // The change-name dialog's backdrop closes it on every screen; its body takes taps. Connected
  // once, however often the panel is shown again.
  dialog.body()->setTakesClicks(true);
  clicks_.add(dialog.backdrop(), [this] { DiscardDialogChangeNameCharacter(); });

  characterMain_ = currentMain();
  if (characterMain_) DisplayDetailWarrior(characterMain_);

  // The panel's own picture is the backdrop (the base closes the panel on a tap); the body takes taps.
  screens::requireChild<engine::Image>(self, "Zendrik_Warrior_BG", "Zendrik_Warrior_BG")->setTakesClicks(true);
  createReactions();
}

// The callbacks capture this, and several sit on buttons of the change-name dialog, which belongs
// to the carrying screen and not to this panel. Dropping all four groups here keeps those buttons
// from calling into a destroyed controller.
void ZendrikWarriorDialogControllere::onDestroy() {
  DialogController::onDestroy();
  clicks_.clear();
  rowClicks_.clear();
  quickSelectClick_.clear();
  updateClick_.clear();
}

void ZendrikWarriorDialogControllere::createReactions() {
  // On the state objects' lifetimes and on this controller's, so none runs after the panel is gone.
  screens::watchOutcome(*warriorStore_, lifetime(), outcome_, "listWarriorState", [this] {
    const auto& list = warriorStore_->State.ListWarrior.get();
    if (list && !list->empty()) {
      CreateListWarrior(list);
    } else {
      CloseDialog();
    }
  });

  const WarriorSelectDefaultState& selection = warriorStore_->WarriorSelectDefaultState;
  screens::watchOutcome(
      {selection.Lifetime(), selection.Loading, selection.Success, selection.Message}, lifetime(), outcome_,
      "SelectWarriorState",
      [this, &selection] {
        // The chosen warrior is taken over before the selection is forgotten. A success that
        // carries no warrior leaves the main warrior as it was but still closes the panel.
        if (const Ref<WarriorModel>& chosen = selection.Warrior.get()) characterMainStore_->setMain(chosen);
        warriorStore_->forgetSelection();
        hidePanel();
      },
      [this] { warriorStore_->clearSelectionFailureText(); });

  screens::watchOutcome(*nameCharacterStore_, lifetime(), outcome_, "changeNamecharacterState", [this] { onRenamed(); });
}

// Runs after a successful rename, and its order matters. The main warrior is drawn first, still
// under its old name; if it is the one renamed, the new name then overwrites the label and the
// input field. Swapping the two steps would leave the old name on screen. The rename result is
// forgotten last, once the row has been updated too.
void ZendrikWarriorDialogControllere::onRenamed() {
  const Ref<WarriorModel> renamed = nameCharacterStore_->State.Warrior.get();
  DiscardDialogChangeNameCharacter();
  // The detail area goes back to the main warrior, whichever warrior was renamed.
  const Ref<WarriorModel> main = currentMain();
  if (main) {
    DisplayDetailWarrior(main);
    displayDefaultCharacterInList(main);
  }
  if (renamed && main && renamed->uniqueNumber == main->uniqueNumber) {
    nameText_->setText(renamed->heroName);
    changeName().inputField()->setText(renamed->heroName);
    // The main store receives a new object with the new name, and the old one stays unchanged for
    // whoever still holds it. The "Update" listener bound just above keeps the old object, but
    // ChangeNameCharacter reads only its uniqueNumber, which the rename does not alter.
    Ref<WarriorModel> copy = main->ShallowCopy();
    copy->heroName = renamed->heroName;
    characterMainStore_->setMain(copy);
  }
  if (renamed) changeNameWarriorList(renamed);
  nameCharacterStore_->forgetRename();
}

// The list.

void ZendrikWarriorDialogControllere::CreateListWarrior(const Ref<std::vector<Ref<WarriorModel>>>& listWarrior) {
  // The previous rows go first, so a null or empty list leaves the panel with no rows. The
  // template is active only while copies are made from it and is hidden at the end in either case.
  clearContent();
  if (listWarrior && !listWarrior->empty()) {
    itemWarrior_->setActive(true);
    for (const Ref<WarriorModel>& warrior : *listWarrior) {
      if (!warrior) continue;  // a null entry of the server's list has nothing to show
      engine::GameObject& copy = scene().instantiate(*itemWarrior_, gameParent_.get());
      WarriorRow row(copy, warrior);
      row.show();
      // The callback holds the warrior and not the row, because the local row is moved into rows_
      // on the next line.
      rowClicks_.add(row.button(), [this, warrior] { DetailWarrior(warrior); });
      rows_.push_back(std::move(row));
    }
  }
  itemWarrior_->setActive(false);
}

// Taps are disconnected before the objects go. A row whose object no longer exists is skipped, and
// its entry is dropped with the rest.
void ZendrikWarriorDialogControllere::clearContent() {
  rowClicks_.clear();
  for (const WarriorRow& row : rows_) {
    if (engine::GameObject* object = row.object()) {
      // Hidden at once, so that until the end of the frame only the new rows are visible.
      object->setActive(false);
      object->destroy();
    }
  }
  rows_.clear();
}

// Marks the rows whose warrior has the same id and unmarks the others; a null warrior unmarks them
// all. Rows hold no null warrior, since CreateListWarrior skips such entries.
void ZendrikWarriorDialogControllere::displayDefaultCharacterInList(const Ref<WarriorModel>& warriorModel) {
  for (WarriorRow& row : rows_) row.setMarked(warriorModel && row.warrior()->id == warriorModel->id);
}

// Renames the entry in the store's roster first, then the row drawn from it. If the store finds no
// entry with that number, no row changes.
void ZendrikWarriorDialogControllere::changeNameWarriorList(const Ref<WarriorModel>& warriorModel) {
  if (!warriorModel) return;
  const std::optional<std::size_t> index = warriorStore_->renameInList(warriorModel->uniqueNumber, warriorModel->heroName);
  if (!index) return;
  // The row that shows that roster entry.
  const Ref<WarriorModel>& entry = (*warriorStore_->State.ListWarrior.peek())[*index];
  for (WarriorRow& row : rows_) {
    if (row.warrior() == entry) row.setName(warriorModel->heroName);
  }
}

// The detail area.

void ZendrikWarriorDialogControllere::DisplayDetailWarrior(const Ref<WarriorModel>& warriorModel) {
  // A null warrior leaves the area and both button bindings untouched.
  if (!warriorModel) return;
  const WarriorModel& w = *warriorModel;
  ChangeNameDialogController& dialog = changeName();

  // The main warrior cannot be chosen again.
  const Ref<WarriorModel> main = currentMain();
  engine::Button& quickSelect = *buttonQuickSelect_;
  if (main && main->id == w.id) {
    quickSelect.setInteractable(false);
  } else {
    quickSelect.setInteractable(true);
    // The old listener goes before the new one is added. Otherwise, after viewing A and then B,
    // one tap would request both as the main warrior.
    quickSelect.removeAllListeners();
    quickSelectClick_.clear();
    quickSelectClick_.add(buttonQuickSelect_, [this, warriorModel] { QuickSelect(warriorModel); });
  }

  // "Update" renames the warrior shown here, and only through this one listener.
  dialog.update()->OnClick.clear();
  updateClick_.clear();
  updateClick_.add(dialog.update(), [this, warriorModel] { ChangeNameCharacter(warriorModel); });

  sliderStrength_->setValue(static_cast<float>(w.attack));
  sliderSpeed_->setValue(static_cast<float>(w.speed));
  slideDefend_->setValue(static_cast<float>(w.defend));
  // Used energy comes first: 3 used of 10 reads "3/10".
  const std::string energy = fmt::format("{}/{}", w.usedEnergy, w.energy);
  energy_->setText(energy);
  log::debugf("energy-get-from-warriorModel >>>>>>>>>>> {}/{}", w.usedEnergy, w.energy);
  log::debugf("energy-text >>>>>>>>>>>>> {}", energy);

  nameText_->setText(w.heroName);
  // A hero type without a detail picture keeps the picture already shown, while the name and the
  // numbers still change.
  if (const auto picture = CharacterImage::GetCharacterImageDetail(w.heroType)) {
    characterImage_->setSprite(*picture);
  }
  dialog.inputField()->setText(w.heroName);
}

// After a tap on a row the marker follows the warrior shown in detail, which need not be the main
// one.
void ZendrikWarriorDialogControllere::DetailWarrior(const Ref<WarriorModel>& warriorModel) {
  DisplayDetailWarrior(warriorModel);
  displayDefaultCharacterInList(warriorModel);
}

// Only sends the request. The main warrior changes and the panel closes later, when the
// "SelectWarriorState" reaction sees the success.
void ZendrikWarriorDialogControllere::QuickSelect(const Ref<WarriorModel>& warriorModel) {
  warriorStore_->selectWarriorDefault(warriorModel->uniqueNumber, false);
}

// The change-name dialog and the other panels.

void ZendrikWarriorDialogControllere::DisplayDialogChangenameCharacter() {
  homeDialogStore_->ShowChangeName();
  pveDialogStore_->ShowChangeNamePVE();
  landDialogStore_->ShowChangeNameLand();
}

// Serves the discard button, the backdrop and a finished rename alike. It does not reset the typed
// text; DisplayDetailWarrior overwrites the field the next time it draws a warrior.
void ZendrikWarriorDialogControllere::DiscardDialogChangeNameCharacter() {
  homeDialogStore_->HideChangeName();
  pveDialogStore_->HideChangeNamePVE();
  landDialogStore_->HideChangeNameLand();
}

void ZendrikWarriorDialogControllere::ChangeNameCharacter(const Ref<WarriorModel>& warriorModel) {
  log::debugf("warrior-unique-list >>>>> {}", warriorModel->uniqueNumber);
  // The name is read at the moment of the tap, not when the listener was bound, so it is what the
  // player has typed by then. A success continues in onRenamed.
  nameCharacterStore_->changeNameCharacter(warriorModel->uniqueNumber, changeName().typedName(), true);
}

void ZendrikWarriorDialogControllere::hidePanel() {
  homeDialogStore_->HideCharacter();
  pveDialogStore_->HideCharacterPVE();
  landDialogStore_->HideCharacterLand();
}

void ZendrikWarriorDialogControllere::GoToInventory() {
  hidePanel();
  homeDialogStore_->ShowInventory();
  pveDialogStore_->ShowInventoryPVE();
  landDialogStore_->ShowInventoryLand();
  // The inventory binds "Update" to the warrior it shows.
  changeName().update()->OnClick.clear();
  updateClick_.clear();
}

void ZendrikWarriorDialogControllere::ShowDialogError(const std::string& message) {
  log::debugf("dialogError {}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
