#include "screens/HomeController.hpp"

#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "net/ImageDownloader.hpp"
#include "reactive/Reaction.hpp"
#include "screens/NumberText.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/NameCharacterStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/WalletStore.hpp"
#include "stores/WarriorStore.hpp"
#include "widgets/ChangeButtonSprite.hpp"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace ff {
namespace {

// The model object under `character` for each hero type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kHeroModels = {{
    {"Aidens", "Common"},
    {"Dylan", "Uncommon"},
    {"Dion", "Rare"},
    {"Knox", "Epic"},
    {"Jez", "Legendary"},
}};

constexpr std::size_t kChangeButtons = 9;
constexpr std::size_t kDialogs = 4;

// The reactions have no error handler of their own: the screen shows nothing for an error inside
// one, and the reactive core logs it with the reaction's name, so a widget left stale by it is
// reported rather than silent.
constexpr std::nullptr_t kLogErrors = nullptr;

}  // namespace

void HomeController::inject(Container& container) {
  nameCharacterStore_ = &container.get<NameCharacterStore>();
  characterMainStore_ = &container.get<CharacterMainStore>();
  warriorStore_ = &container.get<WarriorStore>();
  profileStore_ = &container.get<ProfileStore>();
  rankUserStore_ = &container.get<RankUserStore>();
  walletStore_ = &container.get<WalletStore>();
  homeDialogStore_ = &container.get<HomeDialogStore>();
  pveDialogStore_ = &container.get<PVEDialogStore>();
  landDialogStore_ = &container.get<LandDialogStore>();
  imageDownloader_ = container.find<ImageDownloader>();
}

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

void HomeController::onEnable() {
  if (started_) return;
  started_ = true;
  resolve();

  nameCharacterState_ = &nameCharacterStore_->State;
  warriorState_ = &warriorStore_->State;
  connectHandlers();

  if (const Ref<ProfileModel>& profile = profileStore_->State.Profile.get();
      profile && !profile->avatar.empty() && imageDownloader_ != nullptr) {
    imageDownloader_->load(profile->avatar).into(imgUser_).start();
  }
  if (const Ref<WarriorModel>& main = characterMainStore_->State.Warrior.get()) {
    DisplayCharacter(main);
  } else {
    hideCharacter();
  }
  clicks_.add(changeNameBackdrop_, [this] { homeDialogStore_->HideChangeName(); });
  createReactions();
}

void HomeController::onDestroy() { clicks_.clear(); }

void HomeController::resolve() {
  engine::GameObject& self = gameObject();
  if (changeButtonList_.size() != kChangeButtons || dialogList_.size() != kDialogs) {
    throw std::runtime_error(fmt::format("{}: {}: changeButtonList needs {} buttons and dialogList {} panels, not {} and {}",
                                         scene().name(), self.path(), kChangeButtons, kDialogs,
                                         changeButtonList_.size(), dialogList_.size()));
  }
  for (const auto& [heroType, name] : kHeroModels) {
    models_.push_back(character_->require(name, "character model").handle());
  }
  if (barExp_->childCount() == 0) {
    throw std::runtime_error(scene().name() + ": " + barExp_->path() + " has no slider child for barExp");
  }
  engine::GameObject& slider = barExp_->child(0);
  expSlider_ = screens::requireComponent<engine::Slider>(slider, "barExp slider");
  if (slider.childCount() < 4) {
    throw std::runtime_error(scene().name() + ": " + slider.path() + " has no fourth child for the experience text");
  }
  expText_ = screens::requireComponent<engine::Text>(slider.child(3), "barExp text");

  engine::GameObject& changeName = *dialogChangeNameCharacter_;
  inputFieldCharacter_ = screens::requireChild<engine::InputField>(changeName, "InputFieldCharacter", "InputFieldCharacter");
  changeNameBackdrop_ = screens::requireComponent<engine::Button>(changeName, "dialogChangeNameCharacter backdrop");
  changeNameUpdate_ = screens::requireChild<ChangeButtonSprite>(changeName, "Update", "Update");
  changeNameDiscard_ = screens::requireChild<ChangeButtonSprite>(changeName, "Discard", "Discard");
  // The body takes taps so that they do not reach the backdrop.
  screens::requireChild<engine::Image>(changeName, "Change_Name_Character_BG", "Change_Name_Character_BG")
      ->setTakesClicks(true);

  menuButton_ = screens::requireChild<ChangeButtonSprite>(self, "MenuButton", "DisplayOptionMenu");
  profileButton_ = screens::requireChild<ChangeButtonSprite>(self, "ProfileButton", "DisplayProfile");
  pveButton_ = screens::requireChild<ChangeButtonSprite>(self, "PVEButton", "DisplayPVE");
  friendButton_ = screens::requireChild<ChangeButtonSprite>(self, "FriendButton", "DisplayFriend");
}

void HomeController::connectHandlers() {
  clicks_.add(changeButtonList_[0], [this] { DisplaySetting(); });
  clicks_.add(changeButtonList_[1], [this] { DisplayShop(); });
  clicks_.add(changeButtonList_[2], [this] { DisplayLand(); });
  clicks_.add(changeButtonList_[3], [this] { DisplayInventory(); });
  clicks_.add(butonLevelUpgrade_, [this] { DisplayLevelUpgrade(); });
  clicks_.add(changeButtonList_[4], [this] { DisplayCrafting(); });
  clicks_.add(changeButtonList_[5], [this] { DisplayReward(); });
  for (std::size_t i = 6; i < kChangeButtons; ++i) clicks_.add(changeButtonList_[i], [this] { showFeatureDialog(); });
  clicks_.add(btnClan_, [this] { showFeatureDialog(); });
  clicks_.add(btnSkillBook_, [this] { showFeatureDialog(); });

  // The controls the layout binds to the screen's operations.
  clicks_.add(menuButton_, [this] { DisplayOptionMenu(); });
  clicks_.add(profileButton_, [this] { DisplayProfile(); });
  clicks_.add(pveButton_, [this] { DisplayPVE(); });
  clicks_.add(friendButton_, [this] { DisplayFriend(); });
  clicks_.add(buttonChangeNameCharacter_, [this] { DisplayDialogChangenameCharacter(inputFieldCharacter_->text()); });
  clicks_.add(changeNameDiscard_, [this] { DiscardDialogChangeNameCharacter(); });
  clicks_.add(changeNameUpdate_, [this] { UpdateNameCharacter(); });
}

void HomeController::createReactions() {
  // Each reaction is registered on its state object's lifetime and on this controller's, so none
  // runs after the screen's widgets are gone.
  auto watch = [this](const reactive::StateBase& state, void (HomeController::*body)(), const char* name) {
    reactive::reaction(state.Lifetime(), lifetime(), [this, body] { (this->*body)(); }, kLogErrors, name);
  };
  watch(*nameCharacterState_, &HomeController::onNameCharacterState, "nameCharacterState");
  watch(characterMainStore_->State, &HomeController::onCharacterMainState, "charactermainstore");
  watch(rankUserStore_->State, &HomeController::onRankUserState, "rank user");
  watch(walletStore_->State, &HomeController::onWalletState, "walletState");
  watch(walletStore_->WalletStorageState, &HomeController::onWalletStorageState, "walletStorageState");
  watch(*warriorState_, &HomeController::onListWarriorState, "listWarriorState");
  // The flag object of this visit: a screen left with ResetState comes back to a fresh one.
  const HomeDialogState& flags = homeDialogStore_->State();
  reactive::reaction(flags.Lifetime(), lifetime(), [this, &flags] { onHomeDialogState(flags); }, kLogErrors,
                     "home dialog");
}

// Reactions.

void HomeController::onNameCharacterState() {
  const NameCharacterState& state = *nameCharacterState_;
  loading_->setActive(state.Loading.get());
  const std::optional<bool> success = state.Success.get();
  if (success == false) {
    ShowDialogError(state.Message.get());
    nameCharacterStore_->clearFailureText();
    return;
  }
  const Ref<WarriorModel> renamed = state.Warrior.get();
  if (success != true || !renamed) return;
  characterName_->setText(renamed->heroName);
  homeDialogStore_->HideChangeName();
  pveDialogStore_->HideChangeNamePVE();
  landDialogStore_->HideChangeNameLand();
  if (const Ref<WarriorModel>& main = characterMainStore_->State.Warrior.get()) {
    Ref<WarriorModel> copy = main->ShallowCopy();
    copy->heroName = renamed->heroName;
    characterMainStore_->setMain(copy);
  }
  nameCharacterStore_->forgetRename();
}

void HomeController::onCharacterMainState() {
  const CharacterMainState& state = characterMainStore_->State;
  loading_->setActive(state.Loading.get());
  const std::optional<bool> success = state.Success.get();
  if (success == true) {
    log::debug("characterMainStore 11");
    DisplayCharacter(state.Warrior.get());
  } else if (success == false) {
    ShowDialogError(state.Message.get());
    characterMainStore_->clearFailureText();
  }
}

void HomeController::onRankUserState() {
  const RankUserState& state = rankUserStore_->State;
  loading_->setActive(state.Loading.get());
  const std::optional<bool> success = state.Success.get();
  if (success == true) {
    if (const Ref<RankUserModel>& rank = state.RankUser.get()) rankUser_->setText(std::to_string(rank->rank));
  } else if (success == false) {
    ShowDialogError(state.Message.get());
    rankUserStore_->clearFailureText();
  }
}

void HomeController::onWalletState() {
  const WalletState& state = walletStore_->State;
  if (state.Success.get() != true) return;
  if (const Ref<WalletModel>& wallet = state.Wallet.get()) coinNumber_->setText(screens::realText(wallet->balance));
}

void HomeController::onWalletStorageState() {
  const WalletStorageState& state = walletStore_->WalletStorageState;
  if (state.Success.get() != true) return;
  if (const Ref<WalletStorageModel>& storage = state.WalletStorage.get()) {
    vexoNumber_->setText(std::to_string(storage->totalVexo));
    duskaNumber_->setText(std::to_string(storage->totalDuska));
  }
}

void HomeController::onListWarriorState() {
  const WarriorState& state = *warriorState_;
  loading_->setActive(state.Loading.get());
  const std::optional<bool> success = state.Success.get();
  if (success == true) {
    const auto& list = state.ListWarrior.get();
    const std::size_t n = list ? list->size() : 0;
    characterNumber_->setText(n > 1 ? fmt::format("{} Characters", n) : fmt::format("{} Character", n));
    if (n == 0) {
      buttonCharacterNumber_->removeAllListeners();
    } else {
      // One more listener on every successful list; each opens the same panel.
      clicks_.add(buttonCharacterNumber_, [this] { DisplayZendrikWarrior(); });
    }
  } else if (success == false) {
    ShowDialogError(state.Message.get());
    warriorStore_->clearFailureText();
  }
}

void HomeController::onHomeDialogState(const HomeDialogState& flags) {
  dialogProfile_->setActive(flags.IsShowProfileDialog.get());
  dialogList_[0]->setActive(flags.IsShowSettingDialog.get());
  dialogList_[1]->setActive(flags.IsShowShopDialog.get());
  dialogList_[2]->setActive(flags.IsShowInventoryDialog.get());
  dialogList_[3]->setActive(flags.IsShowCrafting.get());
  zendrikWarrior_->setActive(flags.IsShowCharacterDialog.get());
  levelUpgrade_->setActive(flags.IsShowLevelUpgrade.get());
  optionMenu_->setActive(flags.IsShowMenu.get());
  dialogChangeNameCharacter_->setActive(flags.IsShowChangeNameDialog.get());
}

// The main warrior.

void HomeController::hideCharacter() {
  character_->setActive(false);
  panelBar_->setActive(false);
  levelUpgradeWarriorUI_->setActive(false);
  buttonChangeNameCharacter_->gameObject().setActive(false);
}

void HomeController::DisplayCharacter(const Ref<WarriorModel>& warrior) {
  if (!warrior) {
    hideCharacter();
    return;
  }
  // An unknown hero type keeps whichever model was shown before.
  for (std::size_t i = 0; i < kHeroModels.size(); ++i) {
    if (kHeroModels[i].first != warrior->heroType) continue;
    for (const auto& model : models_) model->setActive(false);
    models_[i]->setActive(true);
    break;
  }
  character_->setActive(true);
  panelBar_->setActive(true);
  levelUpgradeWarriorUI_->setActive(true);
  buttonChangeNameCharacter_->gameObject().setActive(true);

  characterName_->setText(warrior->heroName);
  sliderStrengthCharacter_->setValue(static_cast<float>(warrior->attack));
  sliderSpeedCharacter_->setValue(static_cast<float>(warrior->speed));
  sliderDefenseCharacter_->setValue(static_cast<float>(warrior->defend));
  characterLevel_->setText(fmt::format("Level {}", warrior->level));

  expSlider_->setRange(expSlider_->minValue(), static_cast<float>(warrior->levelUpEpx));
  expSlider_->setValue(static_cast<float>(warrior->expPoint));
  expText_->setText(fmt::format("{}/{}", warrior->expPoint, warrior->levelUpEpx));

  if (const Ref<WarriorModel>& main = characterMainStore_->State.Warrior.get()) {
    inputFieldCharacter_->setText(main->heroName);
  }
}

// Handlers.

void HomeController::DisplaySetting() { homeDialogStore_->ShowSetting(); }
void HomeController::DisplayShop() { homeDialogStore_->ShowShop(); }
void HomeController::DisplayInventory() { homeDialogStore_->ShowInventory(); }
void HomeController::DisplayLevelUpgrade() { homeDialogStore_->ShowLevelUpdate(); }
void HomeController::DisplayCrafting() { homeDialogStore_->ShowCrafting(); }
void HomeController::showFeatureDialog() { dialogFeature_->setActive(true); }
void HomeController::DisplayOptionMenu() { homeDialogStore_->ToggleMenu(); }
void HomeController::DisplayProfile() { homeDialogStore_->ShowProfile(); }
void HomeController::DisplayZendrikWarrior() { homeDialogStore_->ShowCharacter(); }
void HomeController::DisplayDialogChangenameCharacter(const std::string&) { homeDialogStore_->ShowChangeName(); }
void HomeController::DiscardDialogChangeNameCharacter() { homeDialogStore_->HideChangeName(); }

void HomeController::DisplayLand() { leaveFor("Land"); }
void HomeController::DisplayReward() { leaveFor("Reward"); }
void HomeController::DisplayPVE() { leaveFor("PVE"); }

void HomeController::leaveFor(const char* sceneName) {
  // The switch first, then fresh flags, so every home panel is closed when the player comes back.
  scene().engine().scenes().load(sceneName);
  homeDialogStore_->ResetState();
}

void HomeController::DisplayFriend() {
  switch (displayFriend_) {
    case 0:
      listFriend_->setActive(true);
      imageFriend_->setSprite("Sprites/Button_RightArrow_Active");
      displayFriend_ = 1;
      break;
    case 1:
      listFriend_->setActive(false);
      listFriendExtension_->setActive(true);
      displayFriend_ = 2;
      break;
    default:
      listFriendExtension_->setActive(false);
      imageFriend_->setSprite("Sprites/Button_LeftArrow_Active");
      displayFriend_ = 0;
      break;
  }
}

void HomeController::ShowDialogError(const std::string& message) { ErrorDialogController::ShowDialogError(dialogError_, message); }

void HomeController::UpdateNameCharacter() {
  const Ref<WarriorModel>& main = characterMainStore_->State.Warrior.get();
  if (!main) return;
  nameCharacterStore_->changeNameCharacter(main->uniqueNumber, inputFieldCharacter_->text(), true);
}

}  // namespace ff
