#pragma once

#include "async/Task.hpp"
#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "models/WarriorModels.hpp"
#include "screens/ClickSubscriptions.hpp"

#include <array>
#include <string>

namespace ff {

class AudioManager;
class BattleStore;
class ChangeButtonSprite;
class CharacterCommonController;
class CharacterMainStore;
class HistoryMatchStore;
class MonsterCommonController;
class RollingDie;

// The combat screen: the main warrior against the server's enemy. The server rolls every die;
// the screen only stages the result with fixed waits:
//
//   ready      both battle buttons shown (Skip refuses taps for the screen's first second)
//   rolling    Challenge or Skip: the figures play their dice animation and the buttons hide;
//              3 seconds later BattleOne or BattleAll is called with the main warrior's id
//   waiting    `loading` shows while the call runs
//   playback   one battle: each side's three dice roll to the server's first three rounds, and
//              4 seconds later the outcome plays; all battles: the outcome plays at once
//   outcome    victory or defeat (sound and figures) from the summed roll differences, or
//              nothing when they sum to 0, whatever the server's result says
//   result     3 seconds later the result dialog opens and both buttons show again -> ready
//
// A battle result also makes the main warrior a copy with the result's keys, experience and used
// energy, so the next battle is tested against the new energy. A failed call shows the error
// dialog and leaves the battle buttons hidden; the pause button still works. Without energy (or
// without a main warrior) a battle button opens the out-of-energy dialog instead.
class CombatController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "CombatController";
  static constexpr double kSkipLockedSeconds = 1;
  static constexpr double kDiceAnimationSeconds = 3;
  static constexpr double kDicePlaybackSeconds = 4;
  static constexpr double kOutcomeSeconds = 3;

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  // Challenge: one battle. Skip: every battle left at once.
  void BattleOne();
  void BattleAll();
  // The pause button: opens the pause dialog.
  void Quit();
  // Hands the dice the first three rounds and starts the 4-second wait for the outcome.
  void processBattleOne(const Ref<BattleOneModel>& result);
  // The outcome animations of one battle and of all battles.
  void DisplayOneBatlleResult(const BattleOneModel& result);
  void DisplayAllBatlleResult(const BattleAllModel& result);
  void ShowDialogError(const std::string& message);
  // Opens the result dialog.
  void DisplayResult();

  // The timed steps, each started on this screen's lifetime: the outcome of the battle handed to
  // processBattleOne and then the result dialog; the result dialog after all battles; the battle
  // call after the dice animation.
  void WaitForTime(float seconds);
  void WaitForTimeResultBattleAll(float seconds);
  void WaitForTimeCharacterDice(float seconds, bool isBattleOne);

  // The warrior figure chosen for the main warrior (none without one) and the enemy figure.
  CharacterCommonController* current() const;
  MonsterCommonController* currentMonster() const;

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void pickFigures();
  void showWarrior();
  void showEnergy(int usedEnergy, int energy);
  void startBattle(bool isBattleOne);
  void showBattleButtons(bool shown);
  // Takes the result's keys, experience and used energy into a new main warrior.
  void takeResult(const Ref<WarriorModel>& fought);
  // The outcome of a summed roll difference: > 0 a victory, < 0 a defeat, 0 nothing.
  void playOutcome(int difference);
  void watchBattleOne();
  void watchBattleAll();
  static RollingDie* dieOn(const engine::Handle<engine::GameObject>& object);

  async::Task<void> enableSkipLater(double seconds);
  async::Task<void> callAfterDice(double seconds, bool isBattleOne);
  async::Task<void> outcomeAfterDice(double seconds, Ref<BattleOneModel> result);
  async::Task<void> resultAfterOutcome(double seconds);

  // Injected.
  BattleStore* battleStore_ = nullptr;
  CharacterMainStore* characterMainStore_ = nullptr;
  HistoryMatchStore* historyMatchStore_ = nullptr;

  // Set in the layout.
  engine::Handle<ChangeButtonSprite> buttonQuit_;
  engine::Handle<ChangeButtonSprite> buttonSkipCombat_;
  engine::Handle<ChangeButtonSprite> buttonChallenge_;
  engine::Handle<engine::GameObject> pauseDialog_;
  engine::Handle<engine::GameObject> resultDialog_;
  std::array<engine::Handle<engine::GameObject>, 3> characterDice_;  // CharacterDiceOne ... Three
  std::array<engine::Handle<engine::GameObject>, 3> enemyDice_;      // EnemyDiceOne ... Three
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::GameObject> EnergyDialog_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> characterImage_;
  engine::Handle<engine::Image> avatarWarrior_;
  engine::Handle<engine::GameObject> monsterImage_;
  engine::Handle<engine::Text> battleRound1_;
  engine::Handle<engine::Text> battleRound2_;
  engine::Handle<engine::Image> combatBG_;

  // Found when the screen starts.
  engine::Handle<CharacterCommonController> current_;
  engine::Handle<MonsterCommonController> currentMonster_;
  engine::Handle<AudioManager> audioManager_;

  // The battle whose dice are playing, for the outcome after them.
  Ref<BattleOneModel> battleOneModel_;
  ClickSubscriptions clicks_;
  bool started_ = false;
};

}  // namespace ff
