/*
 * Takes a fight from the tap to the result dialog. A tap checks the warrior's energy, starts the
 * dice animations and, after a delay, calls the battle store; one of two reactions then picks up
 * the outcome from the store's state. A single battle rolls the dice round by round before its
 * outcome, while a run of all battles shows its outcome at once; both finish in
 * resultAfterOutcome. Stores and widgets are used unchecked in onEnable, so inject and declareRefs
 * must come first.
 */
#include "screens/CombatController.hpp"

#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "log/Log.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "reactive/Reaction.hpp"
#include "screens/CharacterCommonController.hpp"
#include "screens/MonsterCommonController.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/BattleStore.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/HistoryMatchStore.hpp"
#include "tables/CharacterImage.hpp"
#include "tables/CombatBG.hpp"
#include "widgets/AudioManager.hpp"
#include "widgets/ChangeButtonSprite.hpp"
#include "widgets/RollingDie.hpp"

#include <fmt/format.h>

#include <utility>

namespace ff {
namespace {

// The warrior figure under `characterImage` for each hero type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFigures = {{
    {"Aidens", "Common"},
    {"Dylan", "Uncommon"},
    {"Dion", "Rare"},
    {"Knox", "Epic"},
    {"Jez", "Legendary"},
}};
constexpr std::string_view kMonster = "Monster1";
// processBattleOne uses this as the bound for indexing characterDice_ and enemyDice_, which have
// three bound entries each, so it must not exceed their size.
constexpr int kPlayedRounds = 3;

// The warrior's rolls minus the enemy's, summed over `rounds`.
int rollDifference(const Ref<std::vector<Ref<ResultOneBattle>>>& rounds) {
  int sum = 0;
  // Missing rounds count as 0, which playOutcome treats as a tie.
  if (!rounds) return sum;
  for (const auto& round : *rounds) {
    // Rolls of 5:3, 2:6 and 4:1 give 2 - 4 + 3 = 1, a narrow win. A null round adds nothing.
    if (round) sum += round->characterRollNumber - round->enemyRollNumber;
  }
  return sum;
}

}  // namespace

void CombatController::inject(Container& container) {
  battleStore_ = &container.get<BattleStore>();
  characterMainStore_ = &container.get<CharacterMainStore>();
  historyMatchStore_ = &container.get<HistoryMatchStore>();
}

void CombatController::declareRefs(engine::RefBinder& refs) {
  refs.bind("buttonQuit", buttonQuit_);
  refs.bind("buttonSkipCombat", buttonSkipCombat_);
  refs.bind("buttonChallenge", buttonChallenge_);
  refs.bind("pauseDialog", pauseDialog_);
  refs.bind("resultDialog", resultDialog_);
  refs.bind("CharacterDiceOne", characterDice_[0]);
  refs.bind("CharacterDiceTwo", characterDice_[1]);
  refs.bind("CharacterDiceThree", characterDice_[2]);
  refs.bind("EnemyDiceOne", enemyDice_[0]);
  refs.bind("EnemyDiceTwo", enemyDice_[1]);
  refs.bind("EnemyDiceThree", enemyDice_[2]);
  refs.bind("dialogError", dialogError_);
  refs.bind("EnergyDialog", EnergyDialog_);
  refs.bind("loading", loading_);
  refs.bind("characterImage", characterImage_);
  refs.bind("avatarWarrior", avatarWarrior_);
  refs.bind("monsterImage", monsterImage_);
  refs.bind("battleRound1", battleRound1_);
  refs.bind("battleRound2", battleRound2_);
  refs.bind("combatBG", combatBG_);
}

void CombatController::onEnable() {
  // A second pass would add every click handler and both reactions again, so one result would be
  // handled twice.
  if (started_) return;
  started_ = true;
  // Skip refuses taps for the first second, so a tap that brought the player here does not
  // fight every battle at once.
  buttonSkipCombat_->setEnabled(false);
  async::spawn(lifetime(), enableSkipLater(kSkipLockedSeconds), "CombatController.skipLocked");

  // A scene without an audio manager leaves the handle empty, and outcomes then play without
  // sound.
  if (AudioManager* audio = AudioManager::inScene(scene())) audioManager_ = audio->gameObject().handleOf(audio);
  showWarrior();

  clicks_.add(buttonQuit_, [this] { Quit(); });
  clicks_.add(buttonSkipCombat_, [this] { BattleAll(); });
  clicks_.add(buttonChallenge_, [this] { BattleOne(); });

  // The figures before the reactions: a result that was still on its way when the player last
  // left this screen plays as soon as the reactions start, and its outcome needs them.
  pickFigures();
  watchBattleOne();
  watchBattleAll();
}

// The handlers capture this, so they have to leave the buttons before the controller goes.
void CombatController::onDestroy() { clicks_.clear(); }

async::Task<void> CombatController::enableSkipLater(double seconds) {
  co_await async::delay(seconds);
  // The button is looked up again because it may have gone during the delay.
  if (ChangeButtonSprite* skip = buttonSkipCombat_.get()) skip->setEnabled(true);
}

void CombatController::showWarrior() {
  const Ref<WarriorModel> main = characterMainStore_->State.Warrior.peek();
  if (!main) return;
  // The thumbnail is set only for a hero type that has a home image as well; otherwise the avatar
  // keeps its sprite.
  if (CharacterImage::GetCharacterImageHome(main->heroType)) {
    if (auto thumbnail = CharacterImage::GetCharacterThumbnailBig(main->heroType)) avatarWarrior_->setSprite(*thumbnail);
  }
  // Other levels keep the background already on the widget.
  if (main->level == 2 || main->level == 3) {
    if (auto ground = CombatBG::GetCombatBG(main->level)) combatBG_->setSprite(*ground);
  }
  showEnergy(main->usedEnergy, main->energy);
}

void CombatController::showEnergy(int usedEnergy, int energy) {
  // With 3 of 10 used, both round labels read "3/10".
  const std::string text = fmt::format("{}/{}", usedEnergy, energy);
  battleRound1_->setText(text);
  battleRound2_->setText(text);
}

void CombatController::pickFigures() {
  if (const Ref<WarriorModel> main = characterMainStore_->State.Warrior.peek()) {
    // A hero type outside the table changes no figure and leaves current_ empty; a battle can
    // still start, only without the warrior's animations.
    for (const auto& [heroType, name] : kFigures) {
      if (heroType != main->heroType) continue;
      engine::GameObject* figure = characterImage_->find(name);
      if (figure == nullptr) {
        log::errorf("{}: {} has no figure {}", scene().name(), characterImage_->path(), name);
        break;
      }
      // All figures go off before the chosen one goes on, so just one of them stays active
      // whichever was active before. This happens only after the chosen one was found, so a
      // missing figure does not blank the others.
      for (const auto& [type, other] : kFigures) {
        if (engine::GameObject* o = characterImage_->find(other)) o->setActive(false);
      }
      figure->setActive(true);
      if (auto* controller = figure->getComponent<CharacterCommonController>()) {
        current_ = figure->handleOf(controller);
      }
      break;
    }
  }
  // Done even without a main warrior or a matching figure.
  characterImage_->setActive(true);
  if (engine::GameObject* monster = monsterImage_->find(kMonster)) {
    if (auto* controller = monster->getComponent<MonsterCommonController>()) currentMonster_ = monster->handleOf(controller);
  }
}

CharacterCommonController* CombatController::current() const { return current_.get(); }
MonsterCommonController* CombatController::currentMonster() const { return currentMonster_.get(); }

// Starting a battle.

void CombatController::BattleOne() { startBattle(true); }
void CombatController::BattleAll() { startBattle(false); }

void CombatController::startBattle(bool isBattleOne) {
  const Ref<WarriorModel> main = characterMainStore_->State.Warrior.peek();
  // Energy counts upwards as it is used: 9 of 10 still allows a battle, 10 of 10 opens the energy
  // dialog. Having no main warrior is answered with the same dialog.
  if (!main || main->usedEnergy >= main->energy) {
    EnergyDialog_->setActive(true);
    return;
  }
  if (CharacterCommonController* figure = current_.get()) figure->Dice();
  if (MonsterCommonController* monster = currentMonster_.get()) monster->Dice();
  // With both buttons hidden, no second battle can be started by a tap while this one is under
  // way; resultAfterOutcome shows them again.
  showBattleButtons(false);
  WaitForTimeCharacterDice(static_cast<float>(kDiceAnimationSeconds), isBattleOne);
}

void CombatController::showBattleButtons(bool shown) {
  buttonChallenge_->gameObject().setActive(shown);
  buttonSkipCombat_->gameObject().setActive(shown);
}

void CombatController::WaitForTimeCharacterDice(float seconds, bool isBattleOne) {
  async::spawn(lifetime(), callAfterDice(seconds, isBattleOne), "CombatController.WaitForTimeCharacterDice");
}

async::Task<void> CombatController::callAfterDice(double seconds, bool isBattleOne) {
  co_await async::delay(seconds);
  // Read again after the delay, because the main warrior may have been replaced or removed since
  // the tap; the battle is fought with the id held now.
  const Ref<WarriorModel> main = characterMainStore_->State.Warrior.peek();
  if (!main) {
    log::error("CombatController: the main warrior went away during the dice animation; no battle");
    co_return;
  }
  // The call runs to its end even when the player leaves meanwhile: it writes only the store's
  // state, and the next combat screen plays a result that arrives after this one is gone.
  if (isBattleOne) {
    async::detach(battleStore_->BattleOne(main->id), "BattleStore.BattleOne");
  } else {
    async::detach(battleStore_->BattleAll(main->id), "BattleStore.BattleAll");
  }
}

// Results.

void CombatController::watchBattleOne() {
  const BattleOneState& state = battleStore_->State;
  reactive::reaction(
      state.Lifetime(), lifetime(),
      [this, &state] {
        // Loading and Success are read before any return, so every run subscribes to both and the
        // reaction wakes when the call starts or ends.
        loading_->setActive(state.Loading.get());
        const std::optional<bool> success = state.Success.get();
        if (!success) return;
        const Ref<BattleOneModel>& result = state.battleOneModel.get();
        // A success without a model takes the failure branch, so the code below never handles a
        // null result.
        if (*success && result) {
          takeResult(result->character);
          processBattleOne(result);
          // By now processBattleOne has stored its own reference to the result, so the delayed
          // outcome does not depend on what the store's state holds afterwards.
          battleStore_->forgetOneOutcome();
          historyMatchStore_->getHistoryMatch();
        } else {
          ShowDialogError(state.Message.get());
          battleStore_->clearFailureText();
        }
      },
      nullptr, "battleOneState");
}

void CombatController::watchBattleAll() {
  const ff::BattleAllState& state = battleStore_->BattleAllState;
  reactive::reaction(
      state.Lifetime(), lifetime(),
      [this, &state] {
        loading_->setActive(state.Loading.get());
        const std::optional<bool> success = state.Success.get();
        if (!success) return;
        const Ref<BattleAllModel>& result = state.battleAllModel.get();
        if (*success && result) {
          takeResult(result->character);
          DisplayAllBatlleResult(*result);
          // No dice are rolled for a run of battles: the outcome has just started, and only the
          // wait before the result dialog remains.
          WaitForTimeResultBattleAll(static_cast<float>(kOutcomeSeconds));
          battleStore_->forgetAllOutcome();
          historyMatchStore_->getHistoryMatch();
        } else {
          ShowDialogError(state.Message.get());
          battleStore_->clearAllFailureText();
        }
      },
      nullptr, "battleAllState");
}

void CombatController::takeResult(const Ref<WarriorModel>& fought) {
  const Ref<WarriorModel> main = characterMainStore_->State.Warrior.peek();
  if (!main || !fought) return;
  // The current model is left untouched, and a copy with the three fought values replaces it.
  // Everything else, including the energy limit shown below, comes from the main warrior and not
  // from the battle's answer.
  Ref<WarriorModel> copy = main->ShallowCopy();
  copy->keyPoint = fought->keyPoint;
  copy->expPoint = fought->expPoint;
  copy->usedEnergy = fought->usedEnergy;
  showEnergy(fought->usedEnergy, main->energy);
  characterMainStore_->setMain(copy);
}

RollingDie* CombatController::dieOn(const engine::Handle<engine::GameObject>& object) {
  // The object itself must exist, as it is not checked; a missing die component is logged and
  // returned as null, and callers skip that die.
  RollingDie* die = object->getComponent<RollingDie>();
  if (die == nullptr) log::errorf("CombatController: {} carries no die", object->path());
  return die;
}

void CombatController::processBattleOne(const Ref<BattleOneModel>& result) {
  battleOneModel_ = result;
  // Exactly the first three rounds are played; a result with fewer leaves the other dice still.
  const auto& rounds = result->rollRounds;
  // Five rounds give 3, two give 2, and a missing list gives 0; the last two cases are logged but
  // still play what there is.
  const std::size_t played = rounds ? std::min<std::size_t>(rounds->size(), kPlayedRounds) : 0;
  if (played < kPlayedRounds) {
    log::errorf("CombatController: the battle result has {} rounds, fewer than the {} played", played, kPlayedRounds);
  }
  for (std::size_t i = 0; i < played; ++i) {
    const Ref<ResultOneBattle>& round = (*rounds)[i];
    // Skipping keeps the index, so the later rounds still land on their own pair of dice.
    if (!round) continue;
    if (RollingDie* die = dieOn(characterDice_[i])) die->GetMessageNumber(std::to_string(round->characterRollNumber));
    if (RollingDie* die = dieOn(enemyDice_[i])) die->GetMessageNumber(std::to_string(round->enemyRollNumber));
  }
  // Started even when no die rolled, so the result dialog and the buttons still follow.
  WaitForTime(static_cast<float>(kDicePlaybackSeconds));
}

void CombatController::WaitForTime(float seconds) {
  // The task takes the result as its own parameter, so a later assignment to battleOneModel_
  // cannot change the outcome it shows.
  async::spawn(lifetime(), outcomeAfterDice(seconds, battleOneModel_), "CombatController.WaitForTime");
}

async::Task<void> CombatController::outcomeAfterDice(double seconds, Ref<BattleOneModel> result) {
  co_await async::delay(seconds);
  if (result) DisplayOneBatlleResult(*result);
  // Awaited inside the same task, so the dialog's wait begins only after the outcome animation was
  // started.
  co_await resultAfterOutcome(kOutcomeSeconds);
}

void CombatController::WaitForTimeResultBattleAll(float seconds) {
  async::spawn(lifetime(), resultAfterOutcome(seconds), "CombatController.WaitForTimeResultBattleAll");
}

async::Task<void> CombatController::resultAfterOutcome(double seconds) {
  co_await async::delay(seconds);
  DisplayResult();
  showBattleButtons(true);
}

void CombatController::DisplayOneBatlleResult(const BattleOneModel& result) { playOutcome(rollDifference(result.rollRounds)); }

void CombatController::DisplayAllBatlleResult(const BattleAllModel& result) {
  // Only the battles won count: a run of lost battles shows no defeat.
  int difference = 0;
  if (result.battles) {
    for (const auto& battle : *result.battles) {
      // A win with difference 4 and a loss with -6 give 4, a victory, where the plain sum would be
      // -2.
      if (battle && battle->result == "WIN") difference += rollDifference(battle->rollRounds);
    }
  }
  playOutcome(difference);
}

void CombatController::playOutcome(int difference) {
  // A tie, or a result without usable rounds, plays neither sound nor animation; the result dialog
  // opens all the same. The sign of the difference alone decides who wins below.
  if (difference == 0) return;
  const bool victory = difference > 0;
  if (AudioManager* audio = audioManager_.get()) audio->PlaySFXSource(victory ? audio->soundWinPVE : audio->soundLosePVE);
  if (CharacterCommonController* figure = current_.get()) {
    if (victory) {
      figure->Victory();
    } else {
      figure->Lose();
    }
  }
  // The monster mirrors the warrior: it loses when the warrior wins. Each side is checked
  // separately, so one missing figure does not stop the other.
  if (MonsterCommonController* monster = currentMonster_.get()) {
    if (victory) {
      monster->Lose();
    } else {
      monster->Victory();
    }
  }
}

void CombatController::DisplayResult() { resultDialog_->setActive(true); }

void CombatController::Quit() { pauseDialog_->setActive(true); }

void CombatController::ShowDialogError(const std::string& message) {
  log::debugf("dialogError {}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
