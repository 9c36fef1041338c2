/*
 * Plays the "Combat" scene against scripted battle replies and checks the order and timing of a
 * fight: dice animation, server call, rolled faces, outcome of the figures, result dialog. The
 * JSON builders make the replies, open() loads the scene with a main warrior, fight() taps a
 * battle button and returns once the reply has been taken, and outcome() reads the figures and the
 * last sound. The waits in a test add up from the moment fight() or awaitCall() returns, so
 * changing one shifts the checks after it. Pairs of waits often stand just before and just after a
 * deadline, to pin it down from both sides.
 */
#include "ScreenFixture.hpp"
#include "engine/Animator.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Image.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "net/HttpTransportExcepton.hpp"
#include "stores/BattleStore.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/HistoryMatchStore.hpp"
#include "widgets/Dice.hpp"
#include "widgets/DiceLook3D.hpp"

#include <fmt/format.h>

#include <set>

namespace ff::test {
namespace {

// Keys 1 and experience 40 of 100 differ from what the replies below carry (7 and 55 of 120, or 3
// and 70), so a check for those numbers passes only if the reply was taken in. The default type
// Dion is shown by the Rare figure, which state checks rely on.
Ref<WarriorModel> warrior(int usedEnergy, int energy, const std::string& heroType = "Dion", int level = 1) {
  auto w = std::make_shared<WarriorModel>();
  w->id = 9;
  w->uniqueNumber = "W-9";
  w->heroName = "Rowan";
  w->heroType = heroType;
  w->level = level;
  w->usedEnergy = usedEnergy;
  w->energy = energy;
  w->keyPoint = 1;
  w->expPoint = 40;
  w->levelUpEpx = 100;
  return w;
}

using Rounds = std::vector<std::pair<int, int>>;

// One object per round, the warrior's roll first. The opening bracket alone has size 1, so a comma
// is added from the second round on, and no rounds at all give "[]".
std::string roundsJson(const Rounds& rounds) {
  std::string out = "[";
  for (const auto& [mine, theirs] : rounds) {
    if (out.size() > 1) out += ",";
    out += fmt::format(R"({{"characterRollNumber":{},"enemyRollNumber":{}}})", mine, theirs);
  }
  return out + "]";
}

// The warrior after the battle, as the server sends it with a result.
std::string fought(int usedEnergy, int keyPoint, int expPoint) {
  // Doubled braces come out of fmt as single ones. Level 4, the three attributes, energy 10 and
  // levelUpEpx 120 are the same in each reply; only the used energy, keys and experience vary.
  return fmt::format(R"({{"id":9,"uniqueNumber":"W-9","heroName":"Rowan","heroType":"Dion","level":4,"attack":30,"speed":20,
                         "defend":10,"energy":10,"usedEnergy":{},"keyPoint":{},"expPoint":{},"levelUpEpx":120}})",
                     usedEnergy, keyPoint, expPoint);
}

// The keyPoint and expPoint given here are what the battle won or lost, while the warrior inside
// carries totals, 7 keys and 55 experience. The default of 4 used fits a warrior who came in with
// 3.
std::string battleOne(const std::string& result, const Rounds& rounds, int keyPoint, int expPoint, int usedEnergy = 4) {
  return fmt::format(R"({{"result":"{}","character":{},"rollRounds":{},"keyPoint":{},"expPoint":{}}})", result,
                     fought(usedEnergy, 7, 55), roundsJson(rounds), keyPoint, expPoint);
}

// One entry of the reply to fighting all battles; keyPoint is negative when keys are lost.
struct Battle {
  std::string result;
  Rounds rounds;
  int keyPoint;
  int expPoint;
};

// The overall result says WIN whatever the battles were, so a dialog that reads "lose" or "draw"
// must have worked it out from the battles. The warrior comes back with 6 used, 3 keys and 70
// experience.
std::string battleAll(const std::vector<Battle>& battles) {
  std::string list = "[";
  for (const Battle& b : battles) {
    if (list.size() > 1) list += ",";
    list += fmt::format(R"({{"result":"{}","rollRounds":{},"keyPoint":{},"expPoint":{}}})", b.result, roundsJson(b.rounds),
                        b.keyPoint, b.expPoint);
  }
  list += "]";
  return fmt::format(R"({{"result":"WIN","character":{},"battles":{}}})", fought(6, 3, 70), list);
}

// None means that neither figure is in an end state and neither result sound has played since the
// count that was passed in.
enum class Outcome { None, Victory, Defeat };

class CombatScreenTest : public ScreenFixture {
 protected:
  // The effects output is part of the scene, so it is looked up again after each load. As in any
  // helper with an ASSERT, a failure returns from here but does not stop the test.
  void open(Ref<WarriorModel> main) {
    store<CharacterMainStore>().chooseMain(std::move(main));
    ASSERT_TRUE(engine_->scenes().loadNow("Combat"));
    run("frames 1");
    effects_ = object("Audio/SFXSource").getComponent<engine::AudioSource>();
  }
  std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text(); }
  std::string sprite(const std::string& path) { return object(path).getComponent<engine::Image>()->sprite(); }
  std::string state(const std::string& path) { return object(path).getComponent<engine::Animator>()->currentState(); }
  std::size_t requestsTo(const std::string& target) {
    std::size_t n = 0;
    for (const auto& r : server_.requests()) n += r.target == target;
    return n;
  }
  // The id in the query is the one warrior() sets. requestsTo() compares the whole target, so
  // another id would count as no request.
  const std::string kRollOne = "/api/battle/enemy/roll-one?characterId=9";
  const std::string kRollAll = "/api/battle/enemy/roll-all?characterId=9";

  // Challenge or Skip, the 3-second dice animation and the call, until the result has been taken.
  void fight(const char* button, const std::string& target) {
    // Counted before the tap, so that a call from an earlier battle in the same test cannot end
    // the wait.
    const std::size_t before = requestsTo(target);
    ASSERT_EQ(run(std::string("tap ") + button), R"({"ok":true})");
    awaitCall(target, before);
  }
  // Until a call to `target` after the `before` earlier ones has been answered and taken.
  void awaitCall(const std::string& target, std::size_t before) {
    // Loading is still false while the dice animation runs and no call has been made, so the wait
    // needs a new request as well. Both states are tested because either battle button may have
    // started the call.
    ASSERT_TRUE(frameUntil([&] { return requestsTo(target) > before && !store<BattleStore>().State.Loading.get() &&
                                        !store<BattleStore>().BattleAllState.Loading.get(); }));
  }
  // The figures' and the effects output's outcome since `oneShots` one-shots were played.
  Outcome outcome(std::uint64_t oneShots, const std::string& figure = "Rare") {
    const std::string warrior = state("characterImage/" + figure);
    const std::string monster = state("monsterImage/Monster1");
    bool won = false;
    bool lost = false;
    // lastOneShot() still names the sound of an earlier battle when nothing new has played; only a
    // higher count makes it belong to this one.
    if (effects_->oneShotCount() > oneShots) {
      won = effects_->lastOneShot() == "sound/win_fanfare";
      lost = effects_->lastOneShot() == "sound/lose_tone";
    }
    // Sound, warrior and monster have to agree. If just some of them show an end, the EXPECT below
    // fails, which also catches a figure left in the pose of the battle before.
    if (won && warrior == "victory" && monster == "Hac_lose") return Outcome::Victory;
    if (lost && warrior == "lose" && monster == "Hac_victory") return Outcome::Defeat;
    EXPECT_FALSE(won || lost || warrior == "victory" || warrior == "lose" || monster == "Hac_victory" ||
                 monster == "Hac_lose")
        << "half an outcome: " << warrior << " " << monster << " " << effects_->lastOneShot();
    return Outcome::None;
  }
  // A dialog left open would satisfy the next battle's check that it opens, so the test confirms
  // that it is gone. Restart closes it and stays on the combat scene.
  void closeResult() {
    ASSERT_TRUE(visible("resultDialog"));
    run("tap resultDialog/buttonRestartMatch");
    ASSERT_FALSE(visible("resultDialog"));
  }

  // Not owned; null before open() and tied to the scene loaded last.
  engine::AudioSource* effects_ = nullptr;
};

TEST_F(CombatScreenTest, OneBattleRollsTheServersDiceThenPlaysTheOutcomeThenOpensTheResult) {
  // A fourth round is sent though each side has three dice. The differences are 4 + 4 + 0 - 5 = 3,
  // still a victory with that round counted.
  route("battle/enemy/roll-one", battleOne("WIN", {{6, 2}, {5, 1}, {3, 3}, {1, 6}}, 2, 10));
  open(warrior(3, 10));
  run("wait 1");
  EXPECT_EQ(text("battleRound1"), "3/10");
  EXPECT_EQ(text("battleRound2"), "3/10");

  run("tap buttonChallenge");
  EXPECT_FALSE(visible("buttonChallenge"));
  EXPECT_FALSE(visible("buttonSkipCombat"));
  EXPECT_EQ(state("characterImage/Rare"), "Base Layer.dice");
  EXPECT_EQ(state("monsterImage/Monster1"), "Hac_dice");
  // Stops just short of the three seconds, when no call may have gone out yet.
  run("wait 2.9");
  EXPECT_EQ(requestsTo(kRollOne), 0u) << "the call waits for the 3-second dice animation";
  // Taken before the reply arrives, so a fanfare played after it is counted as new.
  const std::uint64_t oneShots = effects_->oneShotCount();
  awaitCall(kRollOne, 0);
  EXPECT_EQ(server_.last().method, "POST");
  EXPECT_EQ(server_.last().body, "{}");

  // The result's keys, experience and used energy go into a new main warrior record.
  const Ref<WarriorModel> main = store<CharacterMainStore>().State.Warrior.get();
  EXPECT_EQ(main->usedEnergy, 4);
  EXPECT_EQ(main->keyPoint, 7);
  EXPECT_EQ(main->expPoint, 55);
  EXPECT_EQ(main->energy, 10);
  EXPECT_EQ(main->heroName, "Rowan");
  EXPECT_EQ(text("battleRound1"), "4/10");
  EXPECT_EQ(text("battleRound2"), "4/10");
  EXPECT_FALSE(store<BattleStore>().State.Success.get().has_value()) << "the outcome is taken once";
  EXPECT_TRUE(store<HistoryMatchStore>().State.Loading.get()) << "the history is read again at once";

  // The dice roll to the first three rounds; the outcome waits four seconds for them.
  run("wait 3.8");
  EXPECT_EQ(outcome(oneShots), Outcome::None);
  const std::vector<std::pair<int, int>> faces = {{6, 2}, {5, 1}, {3, 3}};
  const char* names[] = {"One", "Two", "Three"};
  for (std::size_t i = 0; i < faces.size(); ++i) {
    auto* thrown = object(std::string("CharacterDice") + names[i]).getComponent<DiceLook3D>();
    EXPECT_FALSE(thrown->rolling()) << names[i];
    const int face = faces[i].first;
    // The pictures lie in groups of four per face: face 6 starts at 4 * 5 = 20. The die may rest
    // on any of the first three of its group, 20 to 22 here; the fourth does not count as landed.
    // The enemy's dice are flat and have one picture per face.
    const std::set<std::string> landed = {thrown->pictures()[4 * (face - 1)], thrown->pictures()[4 * (face - 1) + 1],
                                          thrown->pictures()[4 * (face - 1) + 2]};
    EXPECT_TRUE(landed.contains(sprite(std::string("CharacterDice") + names[i]))) << names[i];
    EXPECT_EQ(sprite(std::string("EnemyDice") + names[i]), fmt::format("Sprites/diceenemy/enemy-dice-{}", faces[i].second));
  }
  run("wait 0.3");
  EXPECT_EQ(outcome(oneShots), Outcome::Victory);  // 4 + 4 + 0
  // 4.1 + 2.8 = 6.9 seconds after the reply, and 7.2 after the next wait: the dialog opens three
  // seconds after the outcome, and the battle buttons come back with it.
  run("wait 2.8");
  EXPECT_FALSE(visible("resultDialog"));
  EXPECT_FALSE(visible("buttonChallenge"));
  run("wait 0.3");
  ASSERT_TRUE(visible("resultDialog"));
  EXPECT_TRUE(visible("buttonChallenge"));
  EXPECT_TRUE(visible("buttonSkipCombat"));

  // The result dialog shows the warrior after the battle and what it won, then forgets the result.
  EXPECT_EQ(text("resultDialog/result"), "<color=green>WIN</color>");
  // The gain of this battle, not the warrior's total of 7 keys. The slider further down shows the
  // total, 55 of 120.
  EXPECT_EQ(text("resultDialog/key"), "<color=green>+2</color>");
  EXPECT_EQ(text("resultDialog/exp"), "<color=green>+10 Exp</color>");
  EXPECT_EQ(text("characterStrength"), "Attack: <color=green>+30</color>");
  EXPECT_EQ(text("characterSpeed"), "Speed: <color=green>+20</color>");
  EXPECT_EQ(text("characterDefense"), "Defense: <color=green>+10</color>");
  EXPECT_EQ(text("resultDialog/characterLevel"), "Level 4");
  EXPECT_EQ(text("resultDialog/characterName"), "Rowan");
  auto* exp = object("sliderExp").getComponent<engine::Slider>();
  EXPECT_EQ(exp->maxValue(), 120);
  EXPECT_EQ(exp->value(), 55);
  EXPECT_EQ(sprite("resultDialog/characterImage"), "Sprites/Frame_Rare");
  EXPECT_EQ(sprite("characterAvatar"), "Sprites/Thumbnail_Warrior_Big_Rare");
  // The model is dropped once shown, so the same result cannot open the dialog again.
  EXPECT_FALSE(store<BattleStore>().State.battleOneModel.get());
  EXPECT_TRUE(frameUntil([&] { return requestsTo("/api/battle/enemy/history?page=1&pageSize=100") == 1; }));
}

TEST_F(CombatScreenTest, TheOutcomeFollowsTheSummedRollDifferencesWhateverTheServerSays) {
  // The outcome is expected from the rounds, the three texts from the server's result and numbers;
  // the cases set the two against each other.
  struct Case {
    std::string result;
    Rounds rounds;
    int keyPoint;
    int expPoint;
    Outcome outcome;
    std::string resultText, keyText, expText;
  };
  // The sums are 0, then -5 + 0 - 1 = -6, then 1 + 0 + 0 = 1, then 1 + 0 + 0 - 5 = -4. The last
  // would be a victory at +1 if only the three rolled rounds counted. A gain has a plus sign, zero
  // keys have none, and experience after a defeat is shown without one.
  const std::vector<Case> cases = {
      // 4 - 4 + 0: nothing plays, and the dialog still shows what the server said.
      {"WIN", {{6, 2}, {1, 5}, {3, 3}}, 2, 10, Outcome::None, "<color=green>WIN</color>", "<color=green>+2</color>",
       "<color=green>+10 Exp</color>"},
      {"LOSE", {{1, 6}, {2, 2}, {3, 4}}, -2, 3, Outcome::Defeat, "<color=red>LOSE</color>", "<color=red>-2</color>",
       "<color=red>3 Exp</color>"},
      {"DRAW", {{4, 3}, {2, 2}, {5, 5}}, 1, 4, Outcome::Victory, "<color=white>DRAW</color>", "<color=white>+1</color>",
       "<color=white>+4 Exp</color>"},
      // Any other result reads as a defeat; only the first three rounds are rolled, all of them count.
      {"LOST", {{5, 4}, {2, 2}, {3, 3}, {1, 6}}, 0, 1, Outcome::Defeat, "<color=red>LOST</color>", "<color=red>0</color>",
       "<color=red>1 Exp</color>"},
  };
  // One scene serves all four battles. Each reply sets the used energy to 4, well below 20, so the
  // warrior can always fight again.
  open(warrior(0, 20));
  run("wait 1");
  for (const Case& c : cases) {
    route("battle/enemy/roll-one", battleOne(c.result, c.rounds, c.keyPoint, c.expPoint));
    const std::uint64_t oneShots = effects_->oneShotCount();
    fight("buttonChallenge", kRollOne);
    // Four seconds for the dice and three for the outcome, with a little to spare.
    run("wait 7.1");
    EXPECT_EQ(outcome(oneShots), c.outcome) << c.result;
    ASSERT_TRUE(visible("resultDialog")) << c.result;
    EXPECT_EQ(text("resultDialog/result"), c.resultText);
    EXPECT_EQ(text("resultDialog/key"), c.keyText);
    EXPECT_EQ(text("resultDialog/exp"), c.expText);
    closeResult();
  }
}

TEST_F(CombatScreenTest, ADieToldAFaceOutsideOneToSixKeepsItsLastRandomFace) {
  // The enemy's first two dice are told 7 and 0, the values just outside the range; the third gets
  // a valid 3 and shows that the roll itself worked.
  route("battle/enemy/roll-one", battleOne("DRAW", {{0, 7}, {7, 0}, {3, 3}}, 0, 1));
  open(warrior(0, 5));
  fight("buttonChallenge", kRollOne);
  run("wait 3.5");
  for (const char* name : {"EnemyDiceOne", "EnemyDiceTwo"}) {
    auto* die = object(name).getComponent<Dice>();
    EXPECT_FALSE(die->rolling());
    // The face is used as an index less one below, so a die without a random face must end the
    // test here.
    ASSERT_GE(die->lastRandomFace(), 1);
    EXPECT_EQ(sprite(name), die->faces()[die->lastRandomFace() - 1]) << name;
  }
  EXPECT_EQ(sprite("EnemyDiceThree"), "Sprites/diceenemy/enemy-dice-3");
}

TEST_F(CombatScreenTest, FightingAllBattlesRollsNoDiceAndSumsTheKeysOfEveryBattle) {
  // Result text and colour follow the sign of the summed keys, while the outcome follows the rolls
  // of the won battles, so the two may differ.
  struct Case {
    std::vector<Battle> battles;
    Outcome outcome;
    std::string resultText, keyText, expText;
  };
  // In the mixed case the won battle gives 5 + 4 + 0 = 9; counting the lost one's -15 would turn
  // it into a defeat. Its keys are 2 - 1 = +1 and its experience 10 + 2 = 12. The last case sums
  // to -1 - 1 + 0 = -2, a defeat, though 0 keys read as a draw. A draw shows "5 Exp" without a
  // plus here, unlike a single drawn battle.
  const std::vector<Case> cases = {
      // Only won battles count toward the outcome: a run of defeats plays nothing.
      {{{"LOSE", {{1, 6}, {2, 5}, {1, 1}}, -1, 2}, {"LOSE", {{3, 4}, {2, 6}, {1, 2}}, -2, 2}},
       Outcome::None, "<color=red>lose</color>", "<color=red>-3</color>", "<color=red>4 Exp</color>"},
      {{{"WIN", {{6, 1}, {5, 1}, {4, 4}}, 2, 10}, {"LOSE", {{1, 6}, {1, 6}, {1, 6}}, -1, 2}},
       Outcome::Victory, "<color=green>win</color>", "<color=green>+1</color>", "<color=green>+12 Exp</color>"},
      {{}, Outcome::None, "<color=white>draw</color>", "<color=white>0</color>", "<color=white>0 Exp</color>"},
      // A won battle whose rolls sum below zero (only the server's result says WIN) is a defeat.
      {{{"WIN", {{1, 2}, {1, 2}, {1, 1}}, 0, 5}}, Outcome::Defeat, "<color=white>draw</color>",
       "<color=white>0</color>", "<color=white>5 Exp</color>"},
  };
  open(warrior(0, 20));
  // The face before any battle; it must still be there after each one.
  const std::string layoutFace = sprite("EnemyDiceOne");
  run("wait 1");
  for (const Case& c : cases) {
    route("battle/enemy/roll-all", battleAll(c.battles));
    const std::uint64_t oneShots = effects_->oneShotCount();
    fight("buttonSkipCombat", kRollAll);
    // Checked as soon as the reply is in: with no dice to wait for, the outcome plays without the
    // four-second delay.
    EXPECT_EQ(outcome(oneShots), c.outcome) << c.resultText << " " << c.battles.size();
    EXPECT_FALSE(object("EnemyDiceOne").getComponent<Dice>()->rolling());
    EXPECT_EQ(sprite("EnemyDiceOne"), layoutFace) << "no dice roll for all battles";
    // 2.9 and then 3.1 seconds, on either side of the three between outcome and dialog.
    run("wait 2.9");
    EXPECT_FALSE(visible("resultDialog"));
    run("wait 0.2");
    ASSERT_TRUE(visible("resultDialog"));
    EXPECT_TRUE(visible("buttonSkipCombat"));
    EXPECT_EQ(text("resultDialog/result"), c.resultText);
    EXPECT_EQ(text("resultDialog/key"), c.keyText);
    EXPECT_EQ(text("resultDialog/exp"), c.expText);
    EXPECT_FALSE(store<BattleStore>().BattleAllState.battleAllModel.get());
    closeResult();
  }
  EXPECT_EQ(store<CharacterMainStore>().State.Warrior.get()->usedEnergy, 6);
  // The 6 comes from the reply, the 20 from the warrior the scene was opened with; the reply's own
  // energy of 10 is not taken over.
  EXPECT_EQ(text("battleRound1"), "6/20");
}

TEST_F(CombatScreenTest, SkipDoesNothingInTheScreensFirstSecond) {
  route("battle/enemy/roll-all", battleAll({}));
  open(warrior(0, 5));
  // Just inside the first second, when Skip still ignores taps.
  run("wait 0.9");
  run("tap buttonSkipCombat");
  EXPECT_TRUE(visible("buttonSkipCombat"));
  EXPECT_TRUE(visible("buttonChallenge"));
  // Longer than the three-second animation, so a call that was merely delayed would have arrived.
  // It also takes the screen past its first second, and the same button works below.
  run("wait 4");
  EXPECT_EQ(requestsTo(kRollAll), 0u);
  EXPECT_EQ(state("characterImage/Rare"), "idle");

  fight("buttonSkipCombat", kRollAll);
  EXPECT_EQ(requestsTo(kRollAll), 1u);
}

TEST_F(CombatScreenTest, WithoutEnergyOrWarriorABattleOpensTheOutOfEnergyDialogAndCallsNothing) {
  // The first has used 5 of 5, the second is no warrior at all; both must end in the same dialog.
  for (const Ref<WarriorModel>& main : {warrior(5, 5), Ref<WarriorModel>()}) {
    open(main);
    // Skip ignores taps before this, and its half of the loop would fail.
    run("wait 1");
    for (const char* button : {"buttonChallenge", "buttonSkipCombat"}) {
      run(std::string("tap ") + button);
      EXPECT_TRUE(visible("EnergyDialog")) << button;
      EXPECT_TRUE(visible("buttonChallenge")) << button;
      run("tap buttonNo");
      EXPECT_FALSE(visible("EnergyDialog"));
    }
    // A battle that had started in spite of the dialog would have made its call by now.
    run("wait 4");
    EXPECT_EQ(requestsTo(kRollOne) + requestsTo(kRollAll), 0u);
  }
}

// The out-of-energy dialog closes after a recharge on the combat screen too, which opens it
// directly rather than through the arena's flag; the next battle is tested against the new energy.
TEST_F(CombatScreenTest, ARechargeFromTheCombatScreenClosesTheDialogAndLetsTheWarriorFight) {
  route("character/recharge", R"({"id":9,"uniqueNumber":"W-9","energy":10,"usedEnergy":5})");
  // 6 used is the 5 from before the recharge plus this battle.
  route("battle/enemy/roll-one", battleOne("WIN", {{6, 2}, {5, 1}, {3, 3}}, 2, 10, 6));
  open(warrior(5, 5));
  run("tap buttonChallenge");
  ASSERT_TRUE(visible("EnergyDialog"));
  run("tap buttonYes");
  ASSERT_TRUE(frameUntil([&] { return store<CharacterMainStore>().State.Warrior.get()->energy == 10; }));
  run("frames 1");
  EXPECT_FALSE(visible("EnergyDialog"));
  // Has to be read before the fight, whose own call then becomes the last request.
  EXPECT_EQ(server_.last().body, R"({"uniqueNumber":"W-9"})");
  fight("buttonChallenge", kRollOne);
  EXPECT_EQ(requestsTo(kRollOne), 1u);
}

TEST_F(CombatScreenTest, AFailedBattleShowsTheErrorAndLeavesTheBattleButtonsHidden) {
  routeFailure("battle/enemy/roll-one", "Rowan has no energy left");
  open(warrior(0, 5));
  // A failed call ends Loading too, so fight() returns here just as it does after a success.
  fight("buttonChallenge", kRollOne);
  ASSERT_TRUE(visible("/CombatScreen/dialogError"));
  EXPECT_EQ(text("/CombatScreen/dialogError/Error_Dialog_BG/Content"), HttpTransportExcepton::translate(400));
  EXPECT_EQ(store<BattleStore>().State.Message.get(), "");
  EXPECT_FALSE(visible("/CombatScreen/loading"));
  // A successful battle would have opened its dialog after seven seconds and brought the buttons
  // back; eight show that a failure does neither.
  run("wait 8");
  EXPECT_FALSE(visible("buttonChallenge"));
  EXPECT_FALSE(visible("buttonSkipCombat"));
  EXPECT_FALSE(visible("resultDialog"));
  EXPECT_EQ(store<CharacterMainStore>().State.Warrior.get()->usedEnergy, 0);
  // With the battle buttons gone, Quit still answers and opens the pause dialog.
  run("tap buttonQuit");
  EXPECT_TRUE(visible("pauseDialog"));
}

TEST_F(CombatScreenTest, TheHeroTypeChoosesTheFigureAndTheLevelTheGround) {
  struct Case {
    std::string heroType;
    int level;
    std::string figure, avatar, ground;
  };
  // Levels 2 and 3 have a ground of their own, while 1 and 4 share the Lv1 picture.
  const std::vector<Case> cases = {
      {"Aidens", 2, "Common", "Sprites/Thumbnail_Warrior_Big_Common", "Sprites/Battle_BG_Lv2"},
      {"Dylan", 3, "Uncommon", "Sprites/Thumbnail_Warrior_Big_Uncommon", "Sprites/Battle_BG_Lv3"},
      {"Knox", 1, "Epic", "Sprites/Thumbnail_Warrior_Big_Epic", "Sprites/Combat/Battle_BG_Lv1"},
      {"Jez", 4, "Legendary", "Sprites/Thumbnail_Warrior_Big_Legend", "Sprites/Combat/Battle_BG_Lv1"},
      // An unknown hero type keeps the layout's figure and avatar.
      {"Zed", 2, "Common", "Sprites/Thumbnail_Warrior_Big_Common", "Sprites/Battle_BG_Lv2"},
  };
  for (const Case& c : cases) {
    // The scene is loaded anew for each case, so the unknown type starts from the layout and not
    // from the figure of the case before.
    open(warrior(1, 6, c.heroType, c.level));
    std::vector<std::string> shown;
    for (const char* figure : {"Common", "Uncommon", "Rare", "Epic", "Legendary"}) {
      if (visible(std::string("characterImage/") + figure)) shown.push_back(figure);
    }
    // Comparing the whole list fails when two figures are shown at once as well as when none is.
    EXPECT_EQ(shown, std::vector<std::string>{c.figure}) << c.heroType;
    EXPECT_EQ(sprite("avatarWarrior"), c.avatar) << c.heroType;
    EXPECT_EQ(sprite("combatBG"), c.ground) << c.heroType;
    EXPECT_EQ(text("battleRound1"), "1/6");
  }
}

TEST_F(CombatScreenTest, TheResultDialogLeadsToTheMapOrHome) {
  route("battle/enemy/roll-all", battleAll({}));
  for (const auto& [button, scene] :
       {std::pair{"resultDialog/buttonChooseLv", "PVE"}, std::pair{"resultDialog/buttonBackHome", "HomeScene"}}) {
    // The button tapped in the pass before has left the combat scene, so each pass opens it again.
    open(warrior(0, 5));
    run("wait 1");
    fight("buttonSkipCombat", kRollAll);
    // An empty list of battles still gets its dialog, three seconds after the reply.
    run("wait 3.1");
    ASSERT_TRUE(visible("resultDialog"));
    run(std::string("tap ") + button);
    run("frames 1");
    EXPECT_EQ(engine_->activeScene()->name(), scene);
  }
}

}  // namespace
}  // namespace ff::test
