/*
 * Fills the combat result dialog from the battle store and connects its four buttons.
 * DisplayResult picks one kept result and hands its warrior and battle data to the matching
 * Display method; that method draws the warrior through showWarrior and the outcome through
 * showGains, and last tells the store to forget the result. The store pointer and the widget
 * handles must be set by inject and declareRefs before the dialog is enabled, since the code uses
 * them directly.
 */
#include "screens/panels/MatchController.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "stores/BattleStore.hpp"
#include "tables/CharacterImage.hpp"
#include "widgets/ChangeButtonSprite.hpp"

#include <fmt/format.h>

namespace ff {

void MatchController::inject(Container& container) { battleStore_ = &container.get<BattleStore>(); }

void MatchController::declareRefs(engine::RefBinder& refs) {
  refs.bind("result", result_);
  refs.bind("characterStrength", characterStrength_);
  refs.bind("characterSpeed", characterSpeed_);
  refs.bind("characterDefense", characterDefense_);
  refs.bind("characterLevel", characterLevel_);
  refs.bind("key", key_);
  refs.bind("exp", exp_);
  refs.bind("characterName", characterName_);
  refs.bind("sliderExp", sliderExp_);
  refs.bind("characterImage", characterImage_);
  refs.bind("characterAvatar", characterAvatar_);
  refs.bind("buttonRestartMatch", buttonRestartMatch_);
  refs.bind("buttonBackHome", buttonBackHome_);
  refs.bind("buttonNextLevel", buttonNextLevel_);
  refs.bind("buttonChooseLv", buttonChooseLv_);
  refs.bind("levelUpgrade", levelUpgrade_);
  refs.bind("dialogError", dialogError_);
  refs.bind("loading", loading_);
}

// Every opening shows the result kept; the first opening runs start() after this as well, whose
// second look finds the result already forgotten and leaves the dialog as it is.
void MatchController::onEnable() { DisplayResult(); }

void MatchController::start() {
  clicks_.add(buttonRestartMatch_, [this] { OnClickRestartMatch(); });
  clicks_.add(buttonBackHome_, [this] { OnClickBackToHome(); });
  clicks_.add(buttonChooseLv_, [this] { OnClickChooseLv(); });
  // The layout's binding of the next-level button.
  clicks_.add(buttonNextLevel_, [this] { OnClickNextLevel(); });
  DisplayResult();
}

// The handlers capture this, so they go with the controller.
void MatchController::onDestroy() { clicks_.clear(); }

// Shows at most one kept result a call and changes nothing when none is kept. The Ref is copied
// into a local instead of being bound by reference, because the method called gets the model by
// reference and makes the store forget it before returning.
void MatchController::DisplayResult() {
  if (const Ref<BattleAllModel> all = battleStore_->BattleAllState.battleAllModel.peek()) {
    DisplayAllBatlleResult(all->character, *all);
  } else if (const Ref<BattleOneModel> one = battleStore_->State.battleOneModel.peek()) {
    DisplayOneBatlleResult(one->character, *one);
  }
}

// Without a warrior the former texts and pictures stay; the callers still go on to the gains.
void MatchController::showWarrior(const Ref<WarriorModel>& warrior) {
  if (!warrior) return;
  characterStrength_->setText(fmt::format("Attack: <color=green>+{}</color>", warrior->attack));
  characterSpeed_->setText(fmt::format("Speed: <color=green>+{}</color>", warrior->speed));
  characterDefense_->setText(fmt::format("Defense: <color=green>+{}</color>", warrior->defend));
  characterLevel_->setText(fmt::format("Level {}", warrior->level));
  // Only the maximum changes; the minimum stays the slider's own. The range comes before the value
  // so that 30 points of a needed 100 are set against 100 and not against the maximum of the
  // warrior shown before.
  sliderExp_->setRange(sliderExp_->minValue(), static_cast<float>(warrior->levelUpEpx));
  sliderExp_->setValue(static_cast<float>(warrior->expPoint));
  characterName_->setText(warrior->heroName);
  // A hero type without a picture gives an empty result, and the image keeps what it showed.
  if (auto detail = CharacterImage::GetCharacterImageDetail(warrior->heroType)) characterImage_->setSprite(*detail);
  if (auto avatar = CharacterImage::GetCharacterThumbnailBig(warrior->heroType)) characterAvatar_->setSprite(*avatar);
}

void MatchController::showGains(const std::string& result, const std::string& key, const std::string& exp) {
  result_->setText(result);
  key_->setText(key);
  exp_->setText(exp);
}

void MatchController::DisplayOneBatlleResult(const Ref<WarriorModel>& warrior, const BattleOneModel& battle) {
  showWarrior(warrior);
  // Without rounds the gains keep their former text, but the result is forgotten below all the
  // same.
  if (battle.rollRounds) {
    // A win or a draw writes its gains with a plus sign; any other result is a defeat, whose
    // numbers carry their own sign.
    if (battle.result == "WIN") {
      showGains(fmt::format("<color=green>{}</color>", battle.result), fmt::format("<color=green>+{}</color>", battle.keyPoint),
                fmt::format("<color=green>+{} Exp</color>", battle.expPoint));
    } else if (battle.result == "DRAW") {
      showGains(fmt::format("<color=white>{}</color>", battle.result), fmt::format("<color=white>+{}</color>", battle.keyPoint),
                fmt::format("<color=white>+{} Exp</color>", battle.expPoint));
    } else {
      // A keyPoint of -2 reads "-2" here, while a win with 3 keys reads "+3" above.
      showGains(fmt::format("<color=red>{}</color>", battle.result), fmt::format("<color=red>{}</color>", battle.keyPoint),
                fmt::format("<color=red>{} Exp</color>", battle.expPoint));
    }
  }
  battleStore_->forgetBattleOne();
}

void MatchController::DisplayAllBatlleResult(const Ref<WarriorModel>& warrior, const BattleAllModel& battles) {
  showWarrior(warrior);
  if (battles.battles) {
    // The summed keys decide: the server's overall result is not read.
    int keys = 0;
    int exp = 0;
    // Null entries count for nothing. Keys of 3, -1 and -1 sum to 1, shown as a win with "+1"; an
    // empty list sums to 0 and shows as a draw.
    for (const auto& battle : *battles.battles) {
      if (!battle) continue;
      keys += battle->keyPoint;
      exp += battle->expPoint;
    }
    if (keys > 0) {
      showGains("<color=green>win</color>", fmt::format("<color=green>+{}</color>", keys),
                fmt::format("<color=green>+{} Exp</color>", exp));
    } else if (keys == 0) {
      // Unlike a single draw this one has no plus sign: the keys are 0 here, and the experience is
      // printed with whatever sign its sum has.
      showGains("<color=white>draw</color>", fmt::format("<color=white>{}</color>", keys),
                fmt::format("<color=white>{} Exp</color>", exp));
    } else {
      showGains("<color=red>lose</color>", fmt::format("<color=red>{}</color>", keys),
                fmt::format("<color=red>{} Exp</color>", exp));
    }
  }
  battleStore_->forgetBattleAll();
}

void MatchController::OnClickRestartMatch() { gameObject().setActive(false); }

void MatchController::OnClickBackToHome() { scene().engine().scenes().load("HomeScene"); }

void MatchController::OnClickChooseLv() { scene().engine().scenes().load("PVE"); }

void MatchController::OnClickNextLevel() { levelUpgrade_->setActive(true); }

}  // namespace ff
