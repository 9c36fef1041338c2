/*
 * Runs the land scene: plots, weather, growth times, harvests and the panels around them. Taps on
 * plots and buttons become requests to LandStore or flags in LandDialogStore, and the answers come
 * back only through reactions on the store's state objects, which redraw the widgets or show an
 * error. Several outcomes start further requests, such as a harvest that reloads the profile.
 * Growth-time bubbles, their texts and the plot slots are parallel lists sharing one index. Setup
 * runs once, and the lookup has to come first because handlers and reactions use what it finds.
 */
#include "screens/LandController.hpp"

#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "engine/Slider.hpp"
#include "json/Codec.hpp"
#include "models/Config.hpp"
#include "reactive/Reaction.hpp"
#include "screens/GrowthTimeText.hpp"
#include "screens/PanelVisibility.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ChangeNameDialogController.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "screens/panels/InventoryDialogController.hpp"
#include "screens/panels/ZendrikWarriorDialogControllere.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/LandStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/SettingMapStore.hpp"
#include "stores/WarriorStore.hpp"
#include "tables/ImageLand.hpp"
#include "widgets/ChangeButtonSprite.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace ff {
namespace {

using Outcome = LandStore::Outcome;

// Gathers the four members that the land store's state types have in common, so that one
// watchOutcome() can serve them all. A new state type needs Lifetime(), Loading, Success and
// Message to be usable here.
template <class S>
screens::OutcomeSource outcomeOf(const S& state) {
  return {state.Lifetime(), state.Loading, state.Success, state.Message};
}

}  // namespace

// All six stores are required and none is owned; the container has to outlive this controller.
void LandController::inject(Container& container) {
  landStore_ = &container.get<LandStore>();
  landDialogStore_ = &container.get<LandDialogStore>();
  characterMainStore_ = &container.get<CharacterMainStore>();
  settingMapStore_ = &container.get<SettingMapStore>();
  profileStore_ = &container.get<ProfileStore>();
  warriorStore_ = &container.get<WarriorStore>();
}

// "lands" and "timePlant" must list their objects in the same order, since a plot's slot number is
// used for both. resolve() can compare only their lengths.
void LandController::declareRefs(engine::RefBinder& refs) {
  refs.bind("buttonBackHome", buttonBackHome_);
  refs.bind("buttonWareHouse", buttonWareHouse_);
  refs.bind("wareHouse", wareHouse_);
  refs.bind("buttonUnlock", buttonUnlock_);
  refs.bind("buttonHarvest", buttonHarvest_);
  refs.bind("lands", lands_);
  refs.bind("dialogProfile", dialogProfile_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
  refs.bind("characterNumber", characterNumber_);
  refs.bind("characterLevel", characterLevel_);
  refs.bind("zendrikWarrior", zendrikWarrior_);
  refs.bind("buttonZendrikWarrior", buttonZendrikWarrior_);
  refs.bind("barExp", barExp_);
  refs.bind("butonLevelUpgrade", butonLevelUpgrade_);
  refs.bind("levelUpgrade", levelUpgrade_);
  refs.bind("rankUser", rankUser_);
  refs.bind("weather", weather_);
  refs.bind("bgWeather", bgWeather_);
  refs.bind("bgLand", bgLand_);
  refs.bind("soundWeather", soundWeather_);
  refs.bind("showWeather", showWeather_);
  refs.bind("landLock", landLock_);
  refs.bind("imageLand", imageLand_);
  refs.bind("badWeatherAnimation", badWeatherAnimation_);
  refs.bind("inventoryDialog", inventoryDialog_);
  refs.bind("dialogChangeNameCharacter", dialogChangeNameCharacter_);
  refs.bind("timePlant", timePlant_);
}

// Sets the screen up once; a second run would append to timeTexts_ again and double each click
// handler. Reactions come last because they draw through plots_, weatherView_ and timeTexts_,
// which resolve() fills.
void LandController::onEnable() {
  if (started_) return;
  started_ = true;
  resolve();
  connectHandlers();
  readDefaultPlant();
  createReactions();
}

void LandController::onDestroy() { clicks_.clear(); }

void LandController::resolve() {
  engine::GameObject& self = gameObject();
  // One bubble per slot is checked up front, so a mismatch shows as a clear error when the screen
  // starts and not as a missing growth time later.
  if (timePlant_.size() != lands_.size()) {
    throw std::runtime_error(fmt::format("{}: {}: timePlant needs one bubble per plot slot: {} slots, {} bubbles",
                                         scene().name(), self.path(), lands_.size(), timePlant_.size()));
  }
  // Filled in the order of timePlant_, so timeTexts_[i] is the text inside timePlant_[i].
  for (const auto& bubble : timePlant_) {
    timeTexts_.push_back(screens::requireChild<engine::Text>(*bubble, "text_plating", "timePlant"));
  }
  engine::GameObject& bar = *barExp_;
  // The order of the two tests matters: an empty bar stops at the first, before child(0) is asked
  // for. Four children are needed because the text is child 3, counted from 0.
  if (bar.childCount() < 1 || bar.child(0).childCount() < 4) {
    throw std::runtime_error(fmt::format("{}: {}: barExp needs a slider child with its text as child 3", scene().name(),
                                         bar.path()));
  }
  expSlider_ = screens::requireComponent<engine::Slider>(bar.child(0), "barExp slider");
  expText_ = screens::requireComponent<engine::Text>(bar.child(0).child(3), "barExp text");
  outcome_ = {.loading = loading_, .dialogError = dialogError_, .logsErrors = true};
  weatherView_ = screens::LandWeatherView({.weather = weather_,
                                           .bgWeather = bgWeather_,
                                           .bgLand = bgLand_,
                                           .soundWeather = soundWeather_,
                                           .showWeather = showWeather_,
                                           .badWeatherAnimation = badWeatherAnimation_});
  // The board knows nothing of the stores; it reports a plot through these callbacks and this
  // class turns that into a request. They capture this controller, which owns the board.
  plots_ = screens::PlotBoard(lands_, {.plant = [this](const LandModel& p) { OnPlanting(p); },
                                       .harvest = [this](const LandModel& p) { OnHarveting(p); },
                                       .showTime = [this](const LandModel& p) { ShowTimePlanting(p); },
                                       .water = [this](const LandModel& p) { OnWater(p); },
                                       .fertilize = [this](const LandModel& p) { OnFertilize(p); }});
  changeName_ = screens::requireComponent<ChangeNameDialogController>(*dialogChangeNameCharacter_,
                                                                      "dialogChangeNameCharacter");
  // A scene without a "ProfileButton" is accepted, unlike on the home screen; profileButton_ then
  // stays empty.
  if (engine::GameObject* profile = self.find("ProfileButton")) {
    profileButton_ = screens::requireComponent<ChangeButtonSprite>(*profile, "DisplayProfile");
  }
}

void LandController::connectHandlers() {
  // The level upgrade dialog closes on a tap on its backdrop; its body takes taps on itself.
  clicks_.add(screens::clicksOn(*levelUpgrade_), [this] { landDialogStore_->HideLvUpgradeLand(); });
  screens::requireChild<engine::Image>(*levelUpgrade_, "Level_Upgrade_BG", "levelUpgrade")->setTakesClicks(true);
  // The change-name dialog's backdrop, body and buttons, and its rename reaction
  // ("nameCharacterState"), with this screen's busy indicator and error dialog.
  changeName_->carry({ChangeNameDialogController::Screen::Land, outcome_, {}});
  // The warrior panel renames the warrior it shows through the same dialog.
  screens::requireComponent<ZendrikWarriorDialogControllere>(*zendrikWarrior_, "zendrikWarrior")->carry(changeName_);
  // The rename dialog was given its own widgets above; the warrior and inventory panels only
  // receive a handle to that one dialog, so all of them share it.
  screens::requireComponent<InventoryDialogController>(*inventoryDialog_, "inventoryDialog")->carry(changeName_);

  // Only when the player has a main warrior now; otherwise the button stays unwired.
  if (characterMainStore_->State.Warrior.peek()) clicks_.add(buttonZendrikWarrior_, [this] { DisplayZendrikWarrior(); });
  clicks_.add(buttonBackHome_, [this] { BackHome(); });
  clicks_.add(buttonWareHouse_, [this] { DisplayWareHouse(); });
  clicks_.add(buttonUnlock_, [this] { OnUnlockLand(); });
  // Calls the overload without a plot, which harvests the whole land; the plot board uses the
  // overload that takes one.
  clicks_.add(buttonHarvest_, [this] { OnHarveting(); });
  clicks_.add(butonLevelUpgrade_, [this] { DisplayLevelUpgrade(); });
  clicks_.add(profileButton_, [this] { DisplayProfile(); });
}

// Loads the plant that OnPlanting() uses. A missing preference or text that fails to decode leaves
// plantModel_ as it was, since the exception comes before the assignment. The failure is only
// logged, so the rest of the screen still works.
void LandController::readDefaultPlant() {
  const std::string text = scene().engine().prefs().getString(Config::PLANT_DEFAULT);
  if (text.empty()) return;
  try {
    plantModel_ = json::decode<Ref<PlantModel>>(text);
  } catch (const std::exception& error) {
    log::errorf("{}: the stored default plant cannot be read: {}", Config::PLANT_DEFAULT, error.what());
  }
}

void LandController::createReactions() {
  // Each reaction is registered on its state object's lifetime and on this controller's, so none
  // runs after the screen's widgets are gone. None has an error handler: an error inside one is
  // logged with the reaction's name and the reaction stays.
  LandStore& land = *landStore_;
  reactive::Lifetime& owner = lifetime();
  // Registered directly and not through watchOutcome(), because a land load also clears the plots
  // and locks the land on failure.
  reactive::reaction(land.State.Lifetime(), owner, [this] { showLand(); }, nullptr, "landState");
  // On success the detail is only logged; what this reaction adds for the player is the busy
  // indicator and the error dialog.
  screens::watchOutcome(
      outcomeOf(land.LandDetailState), owner, outcome_, "landDetalState",
      [this] {
        const Ref<LandModel>& detail = landStore_->LandDetailState.Land.get();
        log::debugf("landDetailState landModel {}", detail ? json::encode(*detail) : "null");
      },
      [this] { landStore_->clearFailureText(Outcome::LandDetail); });
  screens::watchOutcome(
      outcomeOf(land.LandHarvestOneState), owner, outcome_, "landHarvestState",
      [this] {
        // Nothing is redrawn here from the harvest itself: the follow-up requests bring the new
        // values through their own reactions.
        refreshWeatherIfQuiet();
        profileStore_->getProfile();
        // Read with peek() so that the amount is not watched. forgetHarvest() comes last, after
        // the amount has been logged.
        if (const Ref<QuantityHavestModel>& harvested = landStore_->LandHarvestOneState.quantityHavest.peek()) {
          log::debugf("harvested {}", harvested->harvestQuantity);
        }
        landStore_->forgetHarvest();
      },
      [this] { landStore_->clearFailureText(Outcome::HarvestOne); });
  screens::watchOutcome(
      outcomeOf(land.LandHarvestAllState), owner, outcome_, "landHarvestAllState",
      [this] {
        // Asks for the weather without counting busy plots first, unlike a single harvest or a
        // planting.
        landStore_->getLandWeather();
        profileStore_->getProfile();
      },
      [this] { landStore_->clearFailureText(Outcome::HarvestAll); });
  screens::watchOutcome(outcomeOf(land.LandPlantingState), owner, outcome_, "landplantingState",
                        [this] { refreshWeatherIfQuiet(); },
                        [this] { landStore_->clearFailureText(Outcome::Planting); });
  // Watering and fertilizing share this state. Success needs no step of its own here, hence the
  // empty callback.
  screens::watchOutcome(outcomeOf(land.LandActionState), owner, outcome_, "landActionState", [] {},
                        [this] { landStore_->clearFailureText(Outcome::Action); });
  screens::watchOutcome(*warriorStore_, owner, outcome_, "listWarriorState", [this] { showWarriorCount(); });
  // Weather has its own reaction because a failure opens no dialog: the absence of a weather model
  // is just logged. The view is called in both cases, with a null model too.
  reactive::reaction(
      land.LandWeatherState.Lifetime(), owner,
      [this] {
        const LandWeatherState& state = landStore_->LandWeatherState;
        loading_->setActive(state.Loading.get());
        const Ref<LandWeatherModel>& weather = state.LandWeather.get();
        // The volume is read from the preferences on each run, with 1 when none is stored, so a
        // changed setting takes effect at the next weather update.
        weatherView_.show(weather, scene().engine().prefs().getFloat(Config::MUSIC_VOLUME, 1));
        if (weather) {
          profileStore_->getProfile();
        } else {
          log::debugf("error ->>>>>>>>>>>>>>>>>>>>>>>>>>>> {}", state.Message.get());
        }
      },
      nullptr, "weather land");
  // The screen's current flag object, taken now: a screen left with ResetState comes back to a
  // fresh one, all panels closed.
  const LandDialogState& flags = landDialogStore_->State();
  // The addresses of the flags are handed over, so flags has to refer to the store's own object
  // and not to a copy.
  screens::watchPanels(flags, owner,
                       {{dialogProfile_, &flags.IsShowProfileDialogLand},
                        {zendrikWarrior_, &flags.IsShowCharacterDialogLand},
                        {levelUpgrade_, &flags.IsShowLvUpgradeDialogLand},
                        {inventoryDialog_, &flags.IsShowInventoryDialogLand},
                        {wareHouse_, &flags.IsShowWareHouseDialogLand},
                        {dialogChangeNameCharacter_, &flags.IsShowChangeNameDialogLand}},
                       "land dialog");
  // Growth time goes without watchOutcome() so that asking for it shows no busy indicator.
  reactive::reaction(land.TimeToHavestState.Lifetime(), owner, [this] { showGrowthTime(); }, nullptr, "timeToHavest");
  screens::watchOutcome(outcomeOf(land.RankUserLandState), owner, outcome_, "rank user land", [this] { showRank(); },
                        [this] { landStore_->clearFailureText(Outcome::RankUserLand); });
}

// What the reactions show.

void LandController::showLand() {
  // Draws one of four situations: loading clears the plots, no result yet changes nothing more,
  // failure locks the land and reports, success draws the plots.
  const LandState& state = landStore_->State;
  if (state.Loading.get()) {
    plots_.clear();
    loading_->setActive(true);
  } else {
    loading_->setActive(false);
  }
  // Empty means that no load has finished, which differs from false. Treating the two alike would
  // lock the land and show an error before the first answer.
  const std::optional<bool> success = state.Success.get();
  if (!success) return;
  if (*success == false) {
    landLock_->setActive(true);
    ShowDialogError(state.Message.get());
    landStore_->clearFailureText(Outcome::Land);
    return;
  }
  // A successful answer without plots stops here, leaving lock, level and experience bar as they
  // are. It also gives showLandDetails() its precondition.
  const Ref<DataLandModel>& land = state.DataLand.get();
  if (!land || !land->userPlots || land->userPlots->empty()) return;
  showLandDetails(*land);
}

// The plot list must be non-null and non-empty, as showLand() ensures; front() on an empty vector
// is undefined. Single entries may still be null, so the first is tested before each use.
void LandController::showLandDetails(const DataLandModel& land) {
  const std::vector<Ref<LandModel>>& plots = *land.userPlots;
  const Ref<LandModel>& first = plots.front();
  // The land's id is taken from its first plot. The rank arrives later through RankUserLandState
  // and showRank().
  if (first) landStore_->getRankUserLand(first->userLandId);
  // A list drawn again without a load in between (one read without the busy indicator) replaces
  // what the slots show rather than adding a second set of icons.
  plots_.clear();
  plots_.build(plots);
  landLock_->setActive(false);
  if (first) {
    // A season without a picture leaves the current one in place.
    if (auto picture = ImageLand::GetImageLand(first->season)) imageLand_->setSprite(*picture);
  }
  characterLevel_->setText(fmt::format("Level {}", land.userLandLevel));
  setExpBar(land.userLandExpPoint, land.levelUpEpx);
}

// Writes the answer into the bubble last chosen in ShowTimePlanting(). An empty result equals
// neither true nor false, so nothing happens until there is an answer. With slot 2 and 5400
// seconds remaining, the third bubble reads "01h30m".
void LandController::showGrowthTime() {
  const TimeToHavestState& state = landStore_->TimeToHavestState;
  const std::optional<bool> success = state.Success.get();
  if (success == true) {
    const Ref<TimeToHavestModel>& time = state.TimeToHavest.get();
    // The cast turns a negative index into a huge number, so the sign is tested on the original
    // value as well as the upper bound on the cast one.
    const auto slot = static_cast<std::size_t>(plotIndexInHavest_);
    if (time && plotIndexInHavest_ >= 0 && slot < timeTexts_.size()) {
      timeTexts_[slot]->setText(screens::growthTimeText(time->remainingTimeToHarvest));
    }
  } else if (success == false) {
    ShowDialogError(state.Message.get());
    landStore_->clearFailureText(Outcome::TimeToHavest);
  }
}

// Without a rank model the text keeps its last value.
void LandController::showRank() {
  if (const Ref<RankUserLandModel>& rank = landStore_->RankUserLandState.RankUserLand.get()) {
    rankUser_->setText(std::to_string(rank->rank));
  }
}

void LandController::showWarriorCount() {
  const auto& list = warriorStore_->State.ListWarrior.get();
  const std::size_t n = list ? list->size() : 0;
  characterNumber_->setText(n < 2 ? fmt::format("{} Character", n) : fmt::format("{} Characters", n));
}

// Asks for new weather only while at most one plot has a non-zero status. Statuses 0, 2, 0 give
// one busy plot and a request; 1, 2, 0 give two and none. With no land loaded the count is 0, so
// the request is made.
void LandController::refreshWeatherIfQuiet() {
  // The plots as held now, without watching them: a new list must not run this again.
  const Ref<DataLandModel>& land = landStore_->State.DataLand.peek();
  std::size_t busy = 0;
  if (land && land->userPlots) {
    for (const Ref<LandModel>& plot : *land->userPlots) {
      if (plot && plot->status != 0) ++busy;
    }
  }
  if (busy <= 1) landStore_->getLandWeather();
}

// The maximum is set before the value so that the value lands on the new scale: 150 of 400 would
// lie out of range if the slider still ended at 100. The text shows both numbers as given, here
// "150/400".
void LandController::setExpBar(int value, int max) {
  expSlider_->setRange(expSlider_->minValue(), static_cast<float>(max));
  expSlider_->setValue(static_cast<float>(value));
  expText_->setText(fmt::format("{}/{}", value, max));
}

// Operations.

void LandController::BackHome() {
  // Fresh flags first, so every land panel is closed when the player comes back.
  landDialogStore_->ResetState();
  scene().engine().scenes().load("HomeScene");
}

// This and the next three only set flags; the watcher from createReactions() shows the panels.
void LandController::DisplayWareHouse() { landDialogStore_->ShowWareHouseLand(); }
void LandController::DisplayLevelUpgrade() { landDialogStore_->ShowLvUpgradeLand(); }
void LandController::DisplayZendrikWarrior() { landDialogStore_->ShowCharacterLand(); }
void LandController::DisplayProfile() { landDialogStore_->ShowProfileLand(); }
void LandController::OnHarveting() { landStore_->harvestLandAll(); }
void LandController::OnHarveting(const LandModel& plot) { landStore_->harvestLand(plot.id, true); }

// Does nothing when readDefaultPlant() found no usable plant.
void LandController::OnPlanting(const LandModel& plot) {
  if (plantModel_) landStore_->plantingLand(plantModel_->id, plot.id, true);
}

// The pair of numbers selects the action: 1, 0 for water here and 0, 1 for fertilizer below. Both
// report through LandActionState.
void LandController::OnWater(const LandModel& plot) { landStore_->ActionLand(plot.id, 1, 0, true); }
void LandController::OnFertilize(const LandModel& plot) { landStore_->ActionLand(plot.id, 0, 1, true); }
void LandController::OnUnlockLand() { log::debug("unlock land"); }

// Asks for the plot's remaining time and switches its bubble. Plot indexes count from 1 and slots
// from 0, so plot 3 uses slot 2. The time text is filled in later by showGrowthTime(), which
// relies on the slot stored here.
void LandController::ShowTimePlanting(const LandModel& plot) {
  landStore_->getTimeToHavest(plot.id, true);
  plotIndexInHavest_ = plot.plotIndex - 1;
  // Hides every bubble first, so at most one is out at a time.
  for (const auto& bubble : timePlant_) bubble->setActive(false);
  // One flag serves all slots, and exchange() returns its value from before the flip. A tap that
  // finds it false shows a bubble; the next tap, on the same plot or another, only hides.
  const bool wasShown = std::exchange(boolIndex_, !boolIndex_);
  const auto slot = static_cast<std::size_t>(plotIndexInHavest_);
  if (!wasShown && plotIndexInHavest_ >= 0 && slot < timePlant_.size()) timePlant_[slot]->setActive(true);
}

void LandController::ShowDialogError(const std::string& message) {
  log::debugf("dialogError {}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

// Shows the warrior's experience on the same bar that showLandDetails() fills with the land's. The
// table has one row per level, starting at level 1, so a level 5 warrior reads row 4. A missing
// warrior, table or row leaves the bar unchanged. peek() keeps a calling reaction from watching
// either store.
void LandController::DisplayCharacter() {
  const Ref<WarriorModel>& warrior = characterMainStore_->State.Warrior.peek();
  const auto& table = settingMapStore_->State.SettingMaps.peek();
  if (!warrior || !table) return;
  const long row = static_cast<long>(warrior->level) - 1;
  if (row < 0 || row >= static_cast<long>(table->size()) || !(*table)[static_cast<std::size_t>(row)]) return;
  const int levelUpExp = (*table)[static_cast<std::size_t>(row)]->levelUpExp;
  setExpBar(warrior->expPoint, levelUpExp);
}

}  // namespace ff
