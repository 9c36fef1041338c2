#pragma once

#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "models/WarriorModels.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/OutcomeReaction.hpp"

#include <string>

namespace ff {

class ChangeButtonSprite;
class ChangeNameDialogController;
class CharacterMainStore;
class ImageDownloader;
class PVEDialogStore;
class ProfileStore;
class RankUserStore;
class WalletStore;
class WarriorStore;
class ZendrikWarriorDialogControllere;

// The arena: the entry to the battles against the server's enemy. It shows the main warrior's
// energy, the player's coins, second currency, keys, rank and picture and the level map (the
// first L nodes open for a warrior of level L), all from long-lived state objects, and carries
// the warrior panel, the inventory, the profile, the change-name dialog and the out-of-energy
// dialog, each shown from its flag in PVEDialogStore. Play opens the combat screen while the main
// warrior has energy left and the out-of-energy dialog when it has none. Back home closes every
// arena panel for the next visit.
class PVEController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "PVEController";
  static constexpr std::string_view kOpenLevel = "Sprites/Button_Round_50_Active";
  static constexpr std::string_view kNoWarriors = "You have no warriors!";

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  void Play();
  void BackHome();
  void DisPlayListChracter();
  void DisplayProfile();
  void PlayLevel(int index);
  // Opens the first L nodes of the map for a main warrior of level L.
  void DisplayLevelGame();
  // The energy text, "{usedEnergy}/{energy}".
  void DisplayCharacter(const Ref<WarriorModel>& warrior);
  void ShowDialogError(const std::string& message);

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void connectHandlers();
  void createReactions();
  void showWarriorCount();

  // Injected.
  PVEDialogStore* pveDialogStore_ = nullptr;
  CharacterMainStore* characterMainStore_ = nullptr;
  WarriorStore* warriorStore_ = nullptr;
  WalletStore* walletStore_ = nullptr;
  RankUserStore* rankUserStore_ = nullptr;
  ProfileStore* profileStore_ = nullptr;
  ImageDownloader* imageDownloader_ = nullptr;  // none in a client without a picture cache

  // Set in the layout.
  engine::Handle<ChangeButtonSprite> buttonBackHome_;
  engine::Handle<ChangeButtonSprite> buttonPlay_;
  engine::Handle<engine::Button> buttonCharacter_;
  engine::Handle<engine::GameObject> map_;
  engine::Handle<engine::GameObject> EnergyDialog_;
  engine::Handle<engine::GameObject> WarriorDialog_;
  engine::Handle<engine::GameObject> dialogProfile_;
  engine::Handle<engine::GameObject> inventoryDialog_;
  engine::Handle<engine::GameObject> changeNameDialog_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::Text> coinNumber_;
  engine::Handle<engine::Text> keysNumber_;
  engine::Handle<engine::Text> duskaNumber_;
  engine::Handle<engine::Text> energy_;
  engine::Handle<engine::Text> characterNumber_;
  engine::Handle<engine::Text> rankUser_;
  engine::Handle<engine::Image> imgUser_;

  // Found when the screen first becomes active.
  screens::OutcomeView outcome_;                           // loading and dialogError
  engine::Handle<engine::Button> popUpEnergy_;             // "PopUpEnergy", the dialog's backdrop
  engine::Handle<ChangeNameDialogController> changeName_;  // on changeNameDialog
  engine::Handle<ZendrikWarriorDialogControllere> warriorPanel_;  // on WarriorDialog
  engine::Handle<ChangeButtonSprite> profileButton_;       // "ProfileButton"

  ClickSubscriptions clicks_;
  bool started_ = false;
};

}  // namespace ff
