/*
 * Connects the home scene's widgets to stores that outlast the screen. The first enabling looks up
 * the helper components, connects the buttons, draws the warrior already held and then registers
 * reactions that redraw the widgets when a store changes. Many taps go the other way: a handler
 * sets a flag in HomeDialogStore, and the panel watcher acts on the matching object. Handlers that
 * leave for another scene also reset those flags. The order of these steps matters, because
 * handlers and reactions use components that the lookup fills in.
 */
#include "screens/HomeController.hpp"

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
#include "screens/panels/SettingDialogController.hpp"
#include "screens/panels/InventoryDialogController.hpp"
#include "screens/panels/ZendrikWarriorDialogControllere.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/WalletStore.hpp"
#include "stores/WarriorStore.hpp"
#include "widgets/ChangeButtonSprite.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace ff {
namespace {

// Both counts are checked once in resolve(); connectHandlers() and createReactions() then index
// the lists without further checks. A tenth button or fifth panel needs the constant, the layout
// and the wiring changed together.
constexpr std::size_t kChangeButtons = 9;
constexpr std::size_t kDialogs = 4;

}  // namespace

// The stores are kept as plain pointers and not owned, so the container must outlive this
// controller. The downloader is looked up with find() and may be null, which onEnable() checks
// before using it.
void HomeController::inject(Container& container) {
  characterMainStore_ = &container.get<CharacterMainStore>();
  warriorStore_ = &container.get<WarriorStore>();
  profileStore_ = &container.get<ProfileStore>();
  rankUserStore_ = &container.get<RankUserStore>();
  walletStore_ = &container.get<WalletStore>();
  homeDialogStore_ = &container.get<HomeDialogStore>();
  imageDownloader_ = container.find<ImageDownloader>();
}

// The strings are the keys under which the layout fills these fields, so the spelling has to match
// the layout exactly, "butonLevelUpgrade" included. Renaming a member is harmless; renaming a key
// is not.
void HomeController::declareRefs(engine::RefBinder& refs) {
  refs.bind("changeButtonList", changeButtonList_);
  refs.bind("butonLevelUpgrade", butonLevelUpgrade_);
  refs.bind("btnClan", btnClan_);
  refs.bind("btnSkillBook", btnSkillBook_);
  refs.bind("buttonCharacterNumber", buttonCharacterNumber_);
  refs.bind("buttonChangeNameCharacter", buttonChangeNameCharacter_);
  refs.bind("dialogProfile", dialogProfile_);
  refs.bind("dialogList", dialogList_);
  refs.bind("zendrikWarrior", zendrikWarrior_);
  refs.bind("levelUpgrade", levelUpgrade_);
  refs.bind("optionMenu", optionMenu_);
  refs.bind("dialogChangeNameCharacter", dialogChangeNameCharacter_);
  refs.bind("dialogError", dialogError_);
  refs.bind("dialogFeature", dialogFeature_);
  refs.bind("loading", loading_);
  refs.bind("character", character_);
  refs.bind("panelBar", panelBar_);
  refs.bind("levelUpgradeWarriorUI", levelUpgradeWarriorUI_);
  refs.bind("barExp", barExp_);
  refs.bind("coinNumber", coinNumber_);
  refs.bind("vexoNumber", vexoNumber_);
  refs.bind("duskaNumber", duskaNumber_);
  refs.bind("characterNumber", characterNumber_);
  refs.bind("characterName", characterName_);
  refs.bind("characterLevel", characterLevel_);
  refs.bind("rankUser", rankUser_);
  refs.bind("sliderStrengthCharacter", sliderStrengthCharacter_);
  refs.bind("sliderSpeedCharacter", sliderSpeedCharacter_);
  refs.bind("sliderDefenseCharacter", sliderDefenseCharacter_);
  refs.bind("imgUser", imgUser_);
  refs.bind("imageFriend", imageFriend_);
  refs.bind("listFriend", listFriend_);
  refs.bind("listFriendExtension", listFriendExtension_);
}

// Sets the screen up once. Without the started_ check a second enabling would add every click
// handler and reaction again, and one tap on the menu button would toggle it twice, back to where
// it was.
void HomeController::onEnable() {
  if (started_) return;
  started_ = true;
  resolve();
  connectHandlers();

  // Needs a profile, a non-empty avatar and a downloader; when one is missing, imgUser_ is left
  // untouched.
  if (const Ref<ProfileModel>& profile = profileStore_->State.Profile.get();
      profile && !profile->avatar.empty() && imageDownloader_ != nullptr) {
    imageDownloader_->load(profile->avatar).into(imgUser_).start();
  }
  // Draws what the store holds now. It has to follow resolve(), since it uses both card_ and
  // changeName_.
  DisplayCharacter(characterMainStore_->State.Warrior.get());
  // The dialog's buttons, backdrop and rename reaction ("nameCharacterState", the first of the
  // screen's reactions), with this screen's busy indicator, error dialog and name text.
  changeName_->carry({ChangeNameDialogController::Screen::Home, outcome_, characterName_});
  warriorPanel_->carry(changeName_);
  // Index 2 is the inventory panel and index 0, used below, the settings panel, the same positions
  // createReactions() ties to their flags.
  screens::requireComponent<InventoryDialogController>(*dialogList_[2], "dialogList")->carry(changeName_);
  // The settings panel has closed by the time a sign-out fails: it shows this screen's busy
  // indicator and error dialog.
  screens::requireComponent<SettingDialogController>(*dialogList_[0], "dialogList")->carry(outcome_);
  createReactions();
}

// The click handlers capture this controller, so they must not outlive it. The reactions need no
// line here because they are bound to lifetime().
void HomeController::onDestroy() { clicks_.clear(); }

// Turns the layout's raw references into the helpers the rest of the class works with. It throws
// on a layout with the wrong number of buttons or panels, naming scene and path, before anything
// is connected.
void HomeController::resolve() {
  engine::GameObject& self = gameObject();
  if (changeButtonList_.size() != kChangeButtons || dialogList_.size() != kDialogs) {
    throw std::runtime_error(fmt::format("{}: {}: changeButtonList needs {} buttons and dialogList {} panels, not {} and {}",
                                         scene().name(), self.path(), kChangeButtons, kDialogs,
                                         changeButtonList_.size(), dialogList_.size()));
  }
  // buttonChangeNameCharacter_ is bound as a button, while the card takes game objects, hence the
  // step through gameObject().handle().
  card_.resolve({.character = character_,
                 .alongside = {panelBar_, levelUpgradeWarriorUI_, buttonChangeNameCharacter_->gameObject().handle()},
                 .name = characterName_,
                 .level = characterLevel_,
                 .attack = sliderStrengthCharacter_,
                 .speed = sliderSpeedCharacter_,
                 .defend = sliderDefenseCharacter_,
                 .barExp = barExp_});
  outcome_ = {loading_, dialogError_};
  friends_ = FriendToggle(listFriend_, listFriendExtension_, imageFriend_);
  changeName_ = screens::requireComponent<ChangeNameDialogController>(*dialogChangeNameCharacter_,
                                                                      "dialogChangeNameCharacter");
  warriorPanel_ = screens::requireComponent<ZendrikWarriorDialogControllere>(*zendrikWarrior_, "zendrikWarrior");

  // These four buttons have no key in declareRefs(); they are found by child name, so renaming the
  // objects in the scene breaks the lookup.
  menuButton_ = screens::requireChild<ChangeButtonSprite>(self, "MenuButton", "DisplayOptionMenu");
  profileButton_ = screens::requireChild<ChangeButtonSprite>(self, "ProfileButton", "DisplayProfile");
  pveButton_ = screens::requireChild<ChangeButtonSprite>(self, "PVEButton", "DisplayPVE");
  friendButton_ = screens::requireChild<ChangeButtonSprite>(self, "FriendButton", "DisplayFriend");
}

// The position in changeButtonList_ decides what a button does: 0 settings, 1 shop, 2 land, 3
// inventory, 4 crafting, 5 reward. Reordering the list in the layout therefore swaps the actions
// without any error, since only its length is checked.
void HomeController::connectHandlers() {
  clicks_.add(changeButtonList_[0], [this] { DisplaySetting(); });
  clicks_.add(changeButtonList_[1], [this] { DisplayShop(); });
  clicks_.add(changeButtonList_[2], [this] { DisplayLand(); });
  clicks_.add(changeButtonList_[3], [this] { DisplayInventory(); });
  clicks_.add(butonLevelUpgrade_, [this] { DisplayLevelUpgrade(); });
  clicks_.add(changeButtonList_[4], [this] { DisplayCrafting(); });
  clicks_.add(changeButtonList_[5], [this] { DisplayReward(); });
  // Covers positions 6, 7 and 8, which share the feature dialog with the clan and skill book
  // buttons.
  for (std::size_t i = 6; i < kChangeButtons; ++i) clicks_.add(changeButtonList_[i], [this] { showFeatureDialog(); });
  clicks_.add(btnClan_, [this] { showFeatureDialog(); });
  clicks_.add(btnSkillBook_, [this] { showFeatureDialog(); });

  // The controls the layout binds to the screen's operations.
  clicks_.add(menuButton_, [this] { DisplayOptionMenu(); });
  clicks_.add(profileButton_, [this] { DisplayProfile(); });
  clicks_.add(pveButton_, [this] { DisplayPVE(); });
  clicks_.add(friendButton_, [this] { DisplayFriend(); });
  clicks_.add(buttonChangeNameCharacter_, [this] { DisplayDialogChangenameCharacter(changeName_->typedName()); });
}

void HomeController::createReactions() {
  // Each reaction is registered on its state object's lifetime and on this controller's, so none
  // runs after the screen's widgets are gone. None has an error handler: the screen shows nothing
  // for an error inside one, and the reactive core logs it with the reaction's name.
  screens::watchOutcome(*characterMainStore_, lifetime(), outcome_, "charactermainstore", [this] {
    log::debug("characterMainStore 11");
    DisplayCharacter(characterMainStore_->State.Warrior.get());
  });
  // Rank and wallet have watchers of their own that write straight into the given text widgets, so
  // no callback is needed here.
  screens::watchRank(*rankUserStore_, lifetime(), outcome_, rankUser_);
  screens::watchWallet(*walletStore_, lifetime(), coinNumber_);
  screens::watchWalletStorage(*walletStore_, lifetime(), {.vexo = vexoNumber_, .duska = duskaNumber_});
  screens::watchOutcome(*warriorStore_, lifetime(), outcome_, "listWarriorState", [this] { showWarriorCount(); });
  // Must stay a reference: the table below takes the addresses of single flags, and with a local
  // copy those would dangle once this method returns.
  const HomeDialogState& flags = homeDialogStore_->State();
  screens::watchPanels(flags, lifetime(),
                       {{dialogProfile_, &flags.IsShowProfileDialog},
                        {dialogList_[0], &flags.IsShowSettingDialog},
                        {dialogList_[1], &flags.IsShowShopDialog},
                        {dialogList_[2], &flags.IsShowInventoryDialog},
                        {dialogList_[3], &flags.IsShowCrafting},
                        {zendrikWarrior_, &flags.IsShowCharacterDialog},
                        {levelUpgrade_, &flags.IsShowLevelUpgrade},
                        {optionMenu_, &flags.IsShowMenu},
                        {dialogChangeNameCharacter_, &flags.IsShowChangeNameDialog}},
                       "home dialog");
}

// What the reactions show.

void HomeController::showWarriorCount() {
  // A roster not yet loaded is a null list and counts as zero. The plural starts at two: "0
  // Character", "1 Character", "2 Characters".
  const auto& list = warriorStore_->State.ListWarrior.get();
  const std::size_t n = list ? list->size() : 0;
  characterNumber_->setText(n > 1 ? fmt::format("{} Characters", n) : fmt::format("{} Character", n));
  // An empty roster disconnects the button and clears the flag, so the next non-empty one connects
  // it again. For roster sizes 3, 4, 0, 2 the handler is added at 3, kept at 4, removed at 0 and
  // added at 2.
  if (n == 0) {
    buttonCharacterNumber_->removeAllListeners();
    warriorCountConnected_ = false;
  } else if (!warriorCountConnected_) {
    // Once, however often the roster is read again: one tap opens the warrior panel once.
    clicks_.add(buttonCharacterNumber_, [this] { DisplayZendrikWarrior(); });
    warriorCountConnected_ = true;
  }
}

// When the card returns false the rename field keeps its text. Otherwise the field gets the name
// of the store's main warrior, not of the argument; the two calls in this class pass that same
// warrior.
void HomeController::DisplayCharacter(const Ref<WarriorModel>& warrior) {
  if (!card_.show(warrior)) return;
  if (const Ref<WarriorModel>& main = characterMainStore_->State.Warrior.get()) changeName_->fillName(main->heroName);
}

// Handlers.

void HomeController::DisplaySetting() { homeDialogStore_->ShowSetting(); }
// Like the other handlers that call the store, this only changes a flag. The panel itself follows
// through the watcher set up in createReactions(), so code that opens a panel should go through
// the store and not call setActive() on it.
void HomeController::DisplayShop() { homeDialogStore_->ShowShop(); }
void HomeController::DisplayInventory() { homeDialogStore_->ShowInventory(); }
void HomeController::DisplayLevelUpgrade() { homeDialogStore_->ShowLevelUpdate(); }
void HomeController::DisplayCrafting() { homeDialogStore_->ShowCrafting(); }
// The exception to the flags: this dialog is switched on directly, so ResetState() has no say over
// it.
void HomeController::showFeatureDialog() { dialogFeature_->setActive(true); }
void HomeController::DisplayOptionMenu() { homeDialogStore_->ToggleMenu(); }
void HomeController::DisplayProfile() { homeDialogStore_->ShowProfile(); }
void HomeController::DisplayZendrikWarrior() { homeDialogStore_->ShowCharacter(); }
void HomeController::DisplayDialogChangenameCharacter(const std::string&) { homeDialogStore_->ShowChangeName(); }
void HomeController::DiscardDialogChangeNameCharacter() { homeDialogStore_->HideChangeName(); }

void HomeController::DisplayLand() { leaveFor("Land"); }
void HomeController::DisplayReward() { leaveFor("Reward"); }
void HomeController::DisplayPVE() { leaveFor("PVE"); }

// Shared way out to another scene. The flags live in the store, not in this screen, so an exit
// that skips this method would leave a panel that was open marked as open.
void HomeController::leaveFor(const char* sceneName) {
  // The switch first, then fresh flags, so every home panel is closed when the player comes back.
  scene().engine().scenes().load(sceneName);
  homeDialogStore_->ResetState();
}

// The toggle keeps its position in this controller and not in a store, so a newly created home
// screen starts again with state 0.
void HomeController::DisplayFriend() { friends_.next(); }

void HomeController::ShowDialogError(const std::string& message) { ErrorDialogController::ShowDialogError(dialogError_, message); }

}  // namespace ff
