#pragma once

#include "stores/Container.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "models/FarmModels.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/LandWeatherView.hpp"
#include "screens/OutcomeReaction.hpp"
#include "screens/PlotBoard.hpp"

#include <string>
#include <vector>

namespace ff {

class ChangeButtonSprite;
class ChangeNameDialogController;
class CharacterMainStore;
class LandDialogStore;
class LandStore;
class ProfileStore;
class SettingMapStore;
class WarriorStore;

// The player's farm. It draws one slot per plot the server reports (PlotBoard), sends the plot
// actions to the land store, shows the land level and experience, the land rank, the number of
// warriors and the weather (LandWeatherView), and shows its six panels from the land panel flags.
// It never reads the plots again after its own actions: the server's "reloadLand" push brings the
// next list, and the reaction "landState" draws it.
//
// The growth-time bubbles share one toggle: a tap on any time icon hides every bubble and, every
// other tap, shows the tapped plot's bubble; the remaining time fills it when the answer comes.
class LandController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "LandController";

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  // The screen's operations.
  void BackHome();
  void DisplayWareHouse();
  void DisplayLevelUpgrade();
  void DisplayZendrikWarrior();
  void DisplayProfile();
  void OnHarveting();
  void OnHarveting(const LandModel& plot);
  void OnPlanting(const LandModel& plot);
  void OnWater(const LandModel& plot);
  void OnFertilize(const LandModel& plot);
  void OnUnlockLand();
  void ShowTimePlanting(const LandModel& plot);
  void ShowDialogError(const std::string& message);
  // The main warrior's experience on the bar, from the level table.
  void DisplayCharacter();

  bool boolIndex() const { return boolIndex_; }
  int plotIndexInHavest() const { return plotIndexInHavest_; }
  const Ref<PlantModel>& plantModel() const { return plantModel_; }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void resolve();
  void connectHandlers();
  void readDefaultPlant();
  void createReactions();

  void showLand();
  void showLandDetails(const DataLandModel& land);
  void showGrowthTime();
  void showRank();
  void showWarriorCount();
  void refreshWeatherIfQuiet();
  void setExpBar(int value, int max);

  // Injected.
  LandStore* landStore_ = nullptr;
  LandDialogStore* landDialogStore_ = nullptr;
  CharacterMainStore* characterMainStore_ = nullptr;
  SettingMapStore* settingMapStore_ = nullptr;
  ProfileStore* profileStore_ = nullptr;
  WarriorStore* warriorStore_ = nullptr;

  // Set in the layout.
  engine::Handle<ChangeButtonSprite> buttonBackHome_;
  engine::Handle<ChangeButtonSprite> buttonWareHouse_;
  engine::Handle<engine::GameObject> wareHouse_;
  engine::Handle<engine::Button> buttonUnlock_;
  engine::Handle<engine::Button> buttonHarvest_;
  std::vector<engine::Handle<engine::GameObject>> lands_;
  engine::Handle<engine::GameObject> dialogProfile_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::Text> characterNumber_;
  engine::Handle<engine::Text> characterLevel_;
  engine::Handle<engine::GameObject> zendrikWarrior_;
  engine::Handle<engine::Button> buttonZendrikWarrior_;
  engine::Handle<engine::GameObject> barExp_;
  engine::Handle<ChangeButtonSprite> butonLevelUpgrade_;
  engine::Handle<engine::GameObject> levelUpgrade_;
  engine::Handle<engine::Text> rankUser_;
  engine::Handle<engine::Text> weather_;
  engine::Handle<engine::Image> bgWeather_;
  engine::Handle<engine::Image> bgLand_;
  engine::Handle<engine::AudioSource> soundWeather_;
  engine::Handle<engine::GameObject> showWeather_;
  engine::Handle<engine::GameObject> landLock_;
  engine::Handle<engine::Image> imageLand_;
  engine::Handle<engine::GameObject> badWeatherAnimation_;
  engine::Handle<engine::GameObject> inventoryDialog_;
  engine::Handle<engine::GameObject> dialogChangeNameCharacter_;
  std::vector<engine::Handle<engine::GameObject>> timePlant_;

  // Found when the screen first becomes active.
  screens::OutcomeView outcome_;
  screens::PlotBoard plots_;
  screens::LandWeatherView weatherView_;
  engine::Handle<engine::Slider> expSlider_;                // barExp's child 0
  engine::Handle<engine::Text> expText_;                    // the slider's child 3
  std::vector<engine::Handle<engine::Text>> timeTexts_;     // "text_plating" of each bubble
  engine::Handle<ChangeNameDialogController> changeName_;   // on dialogChangeNameCharacter
  engine::Handle<ChangeButtonSprite> profileButton_;        // "ProfileButton", when the layout has one

  Ref<PlantModel> plantModel_;
  bool boolIndex_ = false;
  int plotIndexInHavest_ = 0;
  ClickSubscriptions clicks_;
  bool started_ = false;
};

}  // namespace ff
