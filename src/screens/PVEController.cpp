/*
 * Runs the arena screen from stores held by the container. On first activation it finds its
 * dialogs, paints what the stores already hold, connects the clicks and then creates the reactions
 * that keep the display current. A button that opens a dialog only sets a flag in the panel store,
 * and the panel reaction turns that flag into a visible dialog. outcome_, changeName_ and
 * warriorPanel_ must be filled before connectHandlers and createReactions, which pass them on.
 */
#include "screens/PVEController.hpp"

#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "net/ImageDownloader.hpp"
#include "screens/BalanceReactions.hpp"
#include "screens/PanelVisibility.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ChangeNameDialogController.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "screens/panels/InventoryDialogController.hpp"
#include "screens/panels/ZendrikWarriorDialogControllere.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/WalletStore.hpp"
#include "stores/WarriorStore.hpp"
#include "widgets/ChangeButtonSprite.hpp"

#include <fmt/format.h>

namespace ff {

// The stores come as references and are required. The downloader comes as a pointer that may be
// null, so onEnable tests it before use.
void PVEController::inject(Container& container) {
  pveDialogStore_ = &container.get<PVEDialogStore>();
  characterMainStore_ = &container.get<CharacterMainStore>();
  warriorStore_ = &container.get<WarriorStore>();
  walletStore_ = &container.get<WalletStore>();
  rankUserStore_ = &container.get<RankUserStore>();
  profileStore_ = &container.get<ProfileStore>();
  imageDownloader_ = container.find<ImageDownloader>();
}

void PVEController::declareRefs(engine::RefBinder& refs) {
  refs.bind("buttonBackHome", buttonBackHome_);
  refs.bind("buttonPlay", buttonPlay_);
  refs.bind("buttonCharacter", buttonCharacter_);
  refs.bind("map", map_);
  refs.bind("EnergyDialog", EnergyDialog_);
  refs.bind("WarriorDialog", WarriorDialog_);
  refs.bind("dialogProfile", dialogProfile_);
  refs.bind("inventoryDialog", inventoryDialog_);
  refs.bind("changeNameDialog", changeNameDialog_);
  refs.bind("dialogError", dialogError_);
  refs.bind("loading", loading_);
  refs.bind("coinNumber", coinNumber_);
  refs.bind("keysNumber", keysNumber_);
  refs.bind("duskaNumber", duskaNumber_);
  refs.bind("energy", energy_);
  refs.bind("characterNumber", characterNumber_);
  refs.bind("rankUser", rankUser_);
  refs.bind("imgUser", imgUser_);
}

void PVEController::onEnable() {
  // Activation can happen more than once. Without this flag a second one would connect the clicks
  // and create the reactions again, and one tap would run its handler twice.
  if (started_) return;
  started_ = true;
  outcome_ = {.loading = loading_, .dialogError = dialogError_, .logsErrors = true};
  popUpEnergy_ = screens::requireChild<engine::Button>(*EnergyDialog_, "PopUpEnergy", "EnergyDialog backdrop");
  changeName_ = screens::requireComponent<ChangeNameDialogController>(*changeNameDialog_, "changeNameDialog");
  warriorPanel_ = screens::requireComponent<ZendrikWarriorDialogControllere>(*WarriorDialog_, "WarriorDialog");
  profileButton_ = screens::requireChild<ChangeButtonSprite>(gameObject(), "ProfileButton", "DisplayProfile");

  // Uses peek because this is a single read outside any reaction. Without a profile, an avatar or
  // a downloader, the picture set in the layout stays.
  if (const Ref<ProfileModel>& profile = profileStore_->State.Profile.peek();
      profile && !profile->avatar.empty() && imageDownloader_ != nullptr) {
    imageDownloader_->load(profile->avatar).into(imgUser_).start();
  }
  // Called once, so the map reflects the level of the main warrior that the store holds at this
  // moment.
  DisplayLevelGame();
  if (const Ref<WarriorModel> main = characterMainStore_->State.Warrior.peek()) {
    DisplayCharacter(main);
    // Connected only when a main warrior is present now; otherwise the character button gets no
    // handler here.
    clicks_.add(buttonCharacter_, [this] { DisPlayListChracter(); });
  }
  connectHandlers();
  createReactions();
}

// The handlers capture this controller, so they are dropped before it goes away.
void PVEController::onDestroy() { clicks_.clear(); }

void PVEController::connectHandlers() {
  clicks_.add(buttonBackHome_, [this] { BackHome(); });
  clicks_.add(buttonPlay_, [this] { Play(); });
  clicks_.add(profileButton_, [this] { DisplayProfile(); });
  // The out-of-energy dialog's backdrop closes it; its body takes taps so that they do nothing.
  clicks_.add(popUpEnergy_, [this] { pveDialogStore_->HideEnergyPVE(); });
  screens::requireChild<engine::Image>(*EnergyDialog_, "PVE_Popup_BG", "EnergyDialog body")->setTakesClicks(true);
  // The change-name dialog's backdrop and body, its buttons and its rename reaction
  // ("nameCharacterState", the first of the screen's reactions), handed on to the warrior panel,
  // which renames the warrior it shows through it.
  changeName_->carry({ChangeNameDialogController::Screen::PVE, outcome_, {}});
  // The warrior panel and the inventory get the same change-name dialog, after it has been told
  // its screen and where to show outcomes.
  warriorPanel_->carry(changeName_);
  screens::requireComponent<InventoryDialogController>(*inventoryDialog_, "inventoryDialog")->carry(changeName_);
}

void PVEController::createReactions() {
  // Each reaction is registered on its state object's lifetime and on this controller's, so none
  // runs after the screen's widgets are gone. None has an error handler: an error inside one is
  // logged with its name.
  screens::watchWallet(*walletStore_, lifetime(), coinNumber_);
  screens::watchWalletStorage(*walletStore_, lifetime(), {.duska = duskaNumber_, .keys = keysNumber_});
  // showWarriorCount reads the list with get inside this reaction, so a replaced list updates the
  // count as well.
  screens::watchOutcome(*warriorStore_, lifetime(), outcome_, "listWarriorState", [this] { showWarriorCount(); });
  screens::watchRank(*rankUserStore_, lifetime(), outcome_, rankUser_);
  screens::watchOutcome(*characterMainStore_, lifetime(), outcome_, "charactermainstore",
                        [this] { DisplayCharacter(characterMainStore_->State.Warrior.get()); });
  // Held by reference because the panel reaction keeps the addresses of these flags; a local copy
  // would leave it with dangling pointers.
  const PVEDialogState& flags = pveDialogStore_->State();
  screens::watchPanels(flags, lifetime(),
                       {{dialogProfile_, &flags.IsShowProfileDialogPVE},
                        {inventoryDialog_, &flags.IsShowInventoryDialogPVE},
                        {WarriorDialog_, &flags.IsShowCharacterDialogPVE},
                        {changeNameDialog_, &flags.IsShowChangeNameDialogPVE},
                        {EnergyDialog_, &flags.IsShowEnergyDialogPVE}},
                       "pve dialog");
}

void PVEController::showWarriorCount() {
  const auto& list = warriorStore_->State.ListWarrior.get();
  const std::size_t n = list ? list->size() : 0;
  // An absent list counts as 0. Both 0 and 1 take the singular, giving "0 Character" and "1
  // Character", while 2 gives "2 Characters".
  characterNumber_->setText(n > 1 ? fmt::format("{} Characters", n) : fmt::format("{} Character", n));
}

void PVEController::DisplayLevelGame() {
  const Ref<WarriorModel> main = characterMainStore_->State.Warrior.peek();
  if (!main) return;
  engine::GameObject& map = *map_;
  // Ends at the level or at the last node, whichever comes first: level 3 on a map of 10 nodes
  // opens indexes 0 to 2, and level 12 opens all ten. A level of 0 or below opens none.
  for (std::size_t i = 0; i < map.childCount() && static_cast<int>(i) < main->level; ++i) {
    engine::GameObject& node = map.child(i);
    if (auto* image = node.getComponent<engine::Image>()) image->setSprite(std::string(kOpenLevel));
    auto* button = node.getComponent<engine::Button>();
    if (button == nullptr) {
      // A node without a button is reported and passed over, so the nodes after it still open. Its
      // sprite has already been changed by then.
      log::errorf("{}: level node {} has no Button", scene().name(), node.path());
      continue;
    }
    // The index is copied into the handler, since i has moved on by the time of a tap. It counts
    // from 0, so the first node reports 0.
    clicks_.add(node.handleOf(button), [this, index = static_cast<int>(i)] { PlayLevel(index); });
  }
}

void PVEController::DisplayCharacter(const Ref<WarriorModel>& warrior) {
  // Without a warrior the text keeps what it showed before.
  if (!warrior) return;
  // The first number is energy spent, not energy left: "3/10" leaves seven.
  energy_->setText(fmt::format("{}/{}", warrior->usedEnergy, warrior->energy));
}

void PVEController::Play() {
  // Read at the moment of the tap, so the choice below uses the energy the store holds now and not
  // the text on the screen.
  const Ref<WarriorModel> main = characterMainStore_->State.Warrior.peek();
  if (!main) {
    ShowDialogError(std::string(kNoWarriors));
  } else if (main->usedEnergy < main->energy) {
    // With 4 of 5 energy used there is room for another battle and the scene changes; at 5 of 5
    // the dialog opens instead.
    scene().engine().scenes().load("Combat");
  } else {
    pveDialogStore_->ShowEnergyPVE();
  }
}

void PVEController::BackHome() {
  // The switch first, then fresh flags, so no arena panel is open when the arena is entered again.
  scene().engine().scenes().load("HomeScene");
  pveDialogStore_->ResetState();
}

// Sets the flag only; the "pve dialog" reaction then makes WarriorDialog_ visible.
void PVEController::DisPlayListChracter() { pveDialogStore_->ShowCharacterPVE(); }

void PVEController::DisplayProfile() { pveDialogStore_->ShowProfilePVE(); }

void PVEController::PlayLevel(int index) { log::debugf("PlayLevel Item clicked: {}", index); }

void PVEController::ShowDialogError(const std::string& message) {
  // Repeats the debug line that watchOutcome writes for this screen, since a message from Play
  // passes through no reaction.
  log::debugf("dialogError {}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
