#pragma once

#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "models/WarriorModels.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/FriendToggle.hpp"
#include "screens/MainWarriorCard.hpp"
#include "screens/OutcomeReaction.hpp"

#include <string>
#include <vector>

namespace ff {

class ChangeButtonSprite;
class ChangeNameDialogController;
class CharacterMainStore;
class HomeDialogStore;
class ImageDownloader;
class ProfileStore;
class RankUserStore;
class WalletStore;
class WarriorStore;
class ZendrikWarriorDialogControllere;

// The home hub. It shows the main warrior (model, name, level, experience and three stat
// sliders), the player's rank, coin balance and the two storage totals and the number of
// warriors, all from long-lived state objects through reactions, and opens the home panels
// through HomeDialogStore or leaves for the land, chest and arena screens. It makes no server
// call of its own. It carries the change-name dialog, which finishes a rename of the main warrior,
// and hands it to the warrior panel, whose warrior shown in detail the dialog renames.
class HomeController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "HomeController";

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  // Handlers of the screen's own controls.
  void DisplaySetting();
  void DisplayShop();
  void DisplayLand();
  void DisplayInventory();
  void DisplayLevelUpgrade();
  void DisplayCrafting();
  void DisplayReward();
  void showFeatureDialog();
  void DisplayOptionMenu();
  void DisplayProfile();
  void DisplayZendrikWarrior();
  void DisplayPVE();
  void DisplayDialogChangenameCharacter(const std::string& text);
  void DiscardDialogChangeNameCharacter();
  void DisplayFriend();
  void ShowDialogError(const std::string& message);

  // Shows the main warrior on the card (none: hides it) and fills the change-name field.
  void DisplayCharacter(const Ref<WarriorModel>& warrior);

  int displayFriend() const { return friends_.state(); }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void resolve();
  void connectHandlers();
  void createReactions();
  void leaveFor(const char* scene);

  void showWarriorCount();

  // Injected.
  CharacterMainStore* characterMainStore_ = nullptr;
  WarriorStore* warriorStore_ = nullptr;
  ProfileStore* profileStore_ = nullptr;
  RankUserStore* rankUserStore_ = nullptr;
  WalletStore* walletStore_ = nullptr;
  HomeDialogStore* homeDialogStore_ = nullptr;
  ImageDownloader* imageDownloader_ = nullptr;  // none in a client without a picture cache

  // Set in the layout.
  std::vector<engine::Handle<ChangeButtonSprite>> changeButtonList_;
  engine::Handle<ChangeButtonSprite> butonLevelUpgrade_;
  engine::Handle<engine::Button> btnClan_;
  engine::Handle<engine::Button> btnSkillBook_;
  engine::Handle<engine::Button> buttonCharacterNumber_;
  engine::Handle<engine::Button> buttonChangeNameCharacter_;
  engine::Handle<engine::GameObject> dialogProfile_;
  std::vector<engine::Handle<engine::GameObject>> dialogList_;
  engine::Handle<engine::GameObject> zendrikWarrior_;
  engine::Handle<engine::GameObject> levelUpgrade_;
  engine::Handle<engine::GameObject> optionMenu_;
  engine::Handle<engine::GameObject> dialogChangeNameCharacter_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::GameObject> dialogFeature_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> character_;
  engine::Handle<engine::GameObject> panelBar_;
  engine::Handle<engine::GameObject> levelUpgradeWarriorUI_;
  engine::Handle<engine::GameObject> barExp_;
  engine::Handle<engine::Text> coinNumber_;
  engine::Handle<engine::Text> vexoNumber_;
  engine::Handle<engine::Text> duskaNumber_;
  engine::Handle<engine::Text> characterNumber_;
  engine::Handle<engine::Text> characterName_;
  engine::Handle<engine::Text> characterLevel_;
  engine::Handle<engine::Text> rankUser_;
  engine::Handle<engine::Slider> sliderStrengthCharacter_;
  engine::Handle<engine::Slider> sliderSpeedCharacter_;
  engine::Handle<engine::Slider> sliderDefenseCharacter_;
  engine::Handle<engine::Image> imgUser_;
  engine::Handle<engine::Image> imageFriend_;
  engine::Handle<engine::GameObject> listFriend_;
  engine::Handle<engine::GameObject> listFriendExtension_;

  // Found when the screen first becomes active.
  MainWarriorCard card_;
  screens::OutcomeView outcome_;                          // loading and dialogError
  FriendToggle friends_;                                   // listFriend, listFriendExtension, imageFriend
  engine::Handle<ChangeNameDialogController> changeName_;  // on dialogChangeNameCharacter
  engine::Handle<ZendrikWarriorDialogControllere> warriorPanel_;  // on zendrikWarrior
  engine::Handle<ChangeButtonSprite> menuButton_;          // "MenuButton"
  engine::Handle<ChangeButtonSprite> profileButton_;       // "ProfileButton"
  engine::Handle<ChangeButtonSprite> pveButton_;           // "PVEButton"
  engine::Handle<ChangeButtonSprite> friendButton_;        // "FriendButton"

  ClickSubscriptions clicks_;
  bool warriorCountConnected_ = false;  // buttonCharacterNumber opens the warrior panel
  bool started_ = false;
};

}  // namespace ff
