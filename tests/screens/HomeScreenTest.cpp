/*
 * Drives the loaded home scene and checks what its widgets show when the stores behind them
 * change. A test either writes a store directly, as setMain does, or routes an answer on the local
 * server and calls the store's read; the scene's reactions then carry the new state to the widgets
 * on a later frame. Checks on such changes therefore come after a frame has run or a frameUntil
 * wait has ended. SetUp loads HomeScene, and a test that needs a main warrior chooses one with
 * setMain.
 */
#include "ScreenFixture.hpp"
#include "log/Log.hpp"
#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/InputField.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/NameCharacterStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/WalletStore.hpp"
#include "stores/WarriorStore.hpp"
#include "support/LogRecorder.hpp"

#include <algorithm>

namespace ff::test {
namespace {

// Makes a new record on each call with the same id and unique number, so two calls stand for one
// warrior read twice: the same warrior, but different objects. Apart from the hero type the values
// are fixed, and the tests below repeat them, such as 45 of 120 for the experience bar.
Ref<WarriorModel> warrior(const std::string& heroType) {
  auto w = std::make_shared<WarriorModel>();
  w->id = 9;
  w->uniqueNumber = "W-9";
  w->heroName = "Rowan";
  w->heroType = heroType;
  w->level = 7;
  w->attack = 30;
  w->speed = 20;
  w->defend = 10;
  w->expPoint = 45;
  w->levelUpEpx = 120;
  return w;
}

class HomeScreenTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  }
  // The component is used without a check, so the path must name an object that carries a Text.
  std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text(); }
  // Goes round the server: the record is put straight into the store, and the one frame lets the
  // screen's reaction run before the caller looks. A null record clears the main warrior.
  void setMain(Ref<WarriorModel> w) {
    store<CharacterMainStore>().chooseMain(w);
    run("frames 1");
  }
  // Collects each model that is switched on instead of stopping at the first, so a comparison with
  // a one-element list fails both when no model is on and when the former one was left on beside
  // the new one.
  std::vector<std::string> shownModels() {
    std::vector<std::string> shown;
    for (const char* name : {"Common", "Uncommon", "Rare", "Epic", "Legendary"}) {
      if (object(std::string("character/") + name).activeSelf()) shown.push_back(name);
    }
    return shown;
  }
};

TEST_F(HomeScreenTest, ShowsTheMainWarriorNameLevelStatsAndExperience) {
  EXPECT_FALSE(visible("character"));  // no main warrior yet
  EXPECT_FALSE(visible("buttonChangeNameCharacter"));
  setMain(warrior("Knox"));
  EXPECT_TRUE(visible("character"));
  EXPECT_TRUE(visible("panelBar"));
  EXPECT_EQ(text("characterName"), "Rowan");
  EXPECT_EQ(text("characterLevel"), "Level 7");
  EXPECT_EQ(object("sliderStrengthCharacter").getComponent<engine::Slider>()->value(), 30);
  EXPECT_EQ(object("sliderSpeedCharacter").getComponent<engine::Slider>()->value(), 20);
  EXPECT_EQ(object("sliderDefenseCharacter").getComponent<engine::Slider>()->value(), 10);
  auto* exp = object("barExp/ExpSlider").getComponent<engine::Slider>();
  EXPECT_EQ(exp->maxValue(), 120);
  EXPECT_EQ(exp->value(), 45);
  EXPECT_EQ(text("barExp/ExpSlider/ExpText"), "45/120");
  EXPECT_EQ(object("dialogChangeNameCharacter/InputFieldCharacter").getComponent<engine::InputField>()->text(), "Rowan");

  setMain(nullptr);
  EXPECT_FALSE(visible("character"));
  EXPECT_FALSE(visible("levelUpgradeWarriorUI"));
}

TEST_F(HomeScreenTest, TheHeroTypeChoosesTheModelAndAnUnknownOneKeepsIt) {
  // The order counts: "Zed" is no known type, and Legendary is expected for it because "Jez" just
  // before it chose that model.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Aidens", "Common"}, {"Dylan", "Uncommon"}, {"Dion", "Rare"}, {"Knox", "Epic"}, {"Jez", "Legendary"}, {"Zed", "Legendary"}};
  for (const auto& [heroType, model] : cases) {
    setMain(warrior(heroType));
    EXPECT_EQ(shownModels(), std::vector<std::string>{model}) << heroType;
  }
}

// The label has the singular for 0 and 1 and the plural from 2. An empty roster takes the listener
// off the button, and the next list with warriors puts one back, which the rows after "[]" check.
TEST_F(HomeScreenTest, CountsTheWarriorsAndConnectsTheCountButtonOnceWhileThereAreSome) {
  struct Case {
    std::string list;
    const char* shown;
    std::size_t listeners;
  };
  // Every read of the roster runs the reaction again (a push reloads it after each rename or level
  // upgrade); the button stays connected once.
  const std::vector<Case> cases = {
      {R"([{"id":1}])", "1 Character", 1},
      {R"([{"id":1},{"id":2}])", "2 Characters", 1},
      {R"([{"id":1},{"id":2},{"id":3}])", "3 Characters", 1},
      {"[]", "0 Character", 0},
      {R"([{"id":1},{"id":2}])", "2 Characters", 1},
      {R"([{"id":1},{"id":2}])", "2 Characters", 1},
  };
  auto* button = object("buttonCharacterNumber").getComponent<engine::Button>();
  for (const Case& c : cases) {
    route("character/user", c.list);
    store<WarriorStore>().getWarrior(true);
    ASSERT_TRUE(frameUntil([&] { return store<WarriorStore>().State.Success.get() == true; })) << c.shown;
    run("frames 1");
    EXPECT_EQ(text("characterNumber"), c.shown);
    EXPECT_EQ(button->listenerCount(), c.listeners) << c.shown;
  }
  run("tap buttonCharacterNumber");
  EXPECT_TRUE(store<HomeDialogStore>().State().IsShowCharacterDialog.get());
  EXPECT_TRUE(visible("zendrikWarrior"));
}

TEST_F(HomeScreenTest, ShowsTheBalanceInItsShortestTextAndTheStorageTotals) {
  // The server's number, and the text that reads back as the same 32-bit float.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1234.5", "1234.5"}, {"10", "10"},   {"10.0", "10"},     {"2.5", "2.5"},
      {"0.1", "0.1"},       {"1e-7", "1e-07"}, {"0.30000001", "0.3"}, {"16777216", "16777216"},
  };
  for (const auto& [sent, shown] : cases) {
    route("wallet/detail", R"({"balance":)" + sent + "}");
    store<WalletStore>().getWallet(false);
    ASSERT_TRUE(frameUntil([&] { return store<WalletStore>().State.Success.get() == true; })) << sent;
    run("frames 1");
    EXPECT_EQ(text("coinNumber"), shown) << sent;
    // Compares as floats: 0.30000001 and 0.3 round to the same 32-bit value, so the shorter text
    // loses nothing.
    EXPECT_EQ(std::stof(text("coinNumber")), std::stof(sent)) << sent;
  }
  route("wallet/storage", R"({"totalVexo":250,"totalDuska":-7,"keyPoint":3})");
  store<WalletStore>().getWalletStorage();
  ASSERT_TRUE(frameUntil([&] { return text("vexoNumber") == "250"; }))
      << text("vexoNumber") << " " << store<WalletStore>().WalletStorageState.Message.get();
  EXPECT_EQ(text("duskaNumber"), "-7");
}

// A balance that could not be read shows "-", as the rank does, rather than an empty purse; the
// last value read stays through a later failure.
TEST_F(HomeScreenTest, AFailedWalletOrStorageReadShowsADashUntilAValueArrives) {
  WalletStore& wallets = store<WalletStore>();
  // Waits for Success to hold a value, true or false, so the same helper serves reads that work
  // and reads that fail. The extra frame lets the labels follow.
  auto readBoth = [&](const char* what) {
    wallets.getWallet(false);
    wallets.getWalletStorage();
    ASSERT_TRUE(frameUntil([&] {
      return wallets.State.Success.get().has_value() && wallets.WalletStorageState.Success.get().has_value();
    })) << what;
    run("frames 1");
  };
  routeFailure("wallet/detail", "The wallet is closed");
  routeFailure("wallet/storage", "The storage is closed");
  readBoth("failed");
  for (const char* shown : {"coinNumber", "vexoNumber", "duskaNumber", "rankUser"}) EXPECT_EQ(text(shown), "-") << shown;
  EXPECT_FALSE(visible("/HomeScreen/dialogError"));  // the balances show nothing for a failure

  // A total of 0 is a value that was read, so duskaNumber must end as "0" and not as the dash.
  route("wallet/detail", R"({"balance":12.5})");
  route("wallet/storage", R"({"totalVexo":4,"totalDuska":0})");
  readBoth("read");
  routeFailure("wallet/detail", "The wallet is closed");
  routeFailure("wallet/storage", "The storage is closed");
  readBoth("failed again");
  EXPECT_EQ(text("coinNumber"), "12.5");
  EXPECT_EQ(text("vexoNumber"), "4");
  EXPECT_EQ(text("duskaNumber"), "0");
}

// A rename through the shared store (the inventory's) is finished by the home screen; the warrior
// panel's own renames are its own (ZendrikWarriorDialogTest).
TEST_F(HomeScreenTest, ARenameUpdatesTheNameAndClosesTheChangeNameDialogEverywhere) {
  setMain(warrior("Dion"));
  // Holding the old record here keeps it alive, so the checks below can tell a replaced record
  // from one changed in place.
  const Ref<WarriorModel> before = store<CharacterMainStore>().State.Warrior.get();
  // The flags of the other two screens are raised by hand, because the rename has to lower them
  // although neither screen is loaded.
  store<PVEDialogStore>().ShowChangeNamePVE();
  store<LandDialogStore>().ShowChangeNameLand();
  run("tap buttonChangeNameCharacter");
  ASSERT_TRUE(visible("dialogChangeNameCharacter"));
  // The answer carries no level, so the level 7 found afterwards must have been copied from the
  // old record.
  route("character/name-update", R"({"id":9,"uniqueNumber":"W-9","heroName":"Sable"})");
  store<NameCharacterStore>().changeNameCharacter("W-9", "Sable", true);
  ASSERT_TRUE(frameUntil([&] { return text("characterName") == "Sable"; }));
  run("frames 2");

  EXPECT_FALSE(visible("dialogChangeNameCharacter"));
  EXPECT_FALSE(store<HomeDialogStore>().State().IsShowChangeNameDialog.get());
  EXPECT_FALSE(store<PVEDialogStore>().State().IsShowChangeNameDialogPVE.get());
  EXPECT_FALSE(store<LandDialogStore>().State().IsShowChangeNameDialogLand.get());
  const NameCharacterState& rename = store<NameCharacterStore>().State;
  // The finished rename is cleared from the store, so it is not there to be taken for a new one.
  EXPECT_FALSE(rename.Success.get().has_value());
  EXPECT_FALSE(rename.Warrior.get());
  // The main warrior is a new record with the new name; the old one is untouched.
  const Ref<WarriorModel> after = store<CharacterMainStore>().State.Warrior.get();
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->heroName, "Sable");
  EXPECT_EQ(after->level, 7);
  EXPECT_EQ(before->heroName, "Rowan");
  const auto request = server_.last();
  EXPECT_EQ(request.target, "/api/character/name-update");
  EXPECT_EQ(request.body, R"({"uniqueNumber":"W-9","characterName":"Sable"})");
}

TEST_F(HomeScreenTest, TheChangeNameBackdropClosesItButItsBodyDoesNot) {
  setMain(warrior("Dion"));
  run("tap buttonChangeNameCharacter");
  ASSERT_TRUE(visible("dialogChangeNameCharacter"));
  // The body comes first because the backdrop tap closes the dialog and would leave nothing to
  // test the body on.
  run("tap dialogChangeNameCharacter/Change_Name_Character_BG");
  EXPECT_TRUE(visible("dialogChangeNameCharacter"));
  run("tap dialogChangeNameCharacter");
  run("frames 1");
  EXPECT_FALSE(visible("dialogChangeNameCharacter"));
}

// The field takes the main warrior's name while the dialog is closed; while it is open, the name the
// player is typing stays, whatever warrior record is read again meanwhile.
TEST_F(HomeScreenTest, AWarriorReadAgainWhileTheNameIsTypedKeepsTheTypedName) {
  auto field = [&] { return object("dialogChangeNameCharacter/InputFieldCharacter").getComponent<engine::InputField>()->text(); };
  setMain(warrior("Dion"));
  run("tap buttonChangeNameCharacter");
  ASSERT_TRUE(visible("dialogChangeNameCharacter"));
  run("type dialogChangeNameCharacter/InputFieldCharacter Thorn");
  setMain(warrior("Dion"));  // the roster read again: a new record of the same warrior
  EXPECT_EQ(field(), "Thorn");
  EXPECT_EQ(text("characterName"), "Rowan");

  run("tap dialogChangeNameCharacter/Discard");
  run("frames 1");
  ASSERT_FALSE(visible("dialogChangeNameCharacter"));
  setMain(warrior("Dion"));
  EXPECT_EQ(field(), "Rowan");
}

TEST_F(HomeScreenTest, TheFriendsToggleCyclesThroughBothListsBackToTheLeftArrow) {
  auto sprite = [&] { return object("imageFriend").getComponent<engine::Image>()->sprite(); };
  // Each row is the state after one more tap: friends list shown, requests list shown, arrow
  // sprite. The rows build on each other, so their order is part of the test; the right arrow
  // stays while either list is open.
  const std::vector<std::tuple<bool, bool, std::string>> after = {
      {true, false, "Sprites/Button_RightArrow_Active"},
      {false, true, "Sprites/Button_RightArrow_Active"},
      {false, false, "Sprites/Button_LeftArrow_Active"},
  };
  for (const auto& [friends, requests, arrow] : after) {
    ASSERT_EQ(run("tap FriendButton"), R"({"ok":true})");
    EXPECT_EQ(visible("listFriend"), friends);
    EXPECT_EQ(visible("listFriendExtension"), requests);
    EXPECT_EQ(sprite(), arrow);
  }
}

TEST_F(HomeScreenTest, LeavingForAnotherSceneClosesEveryHomePanelForTheNextVisit) {
  run("tap MenuButton");
  run("tap ProfileButton");
  ASSERT_TRUE(visible("dialogProfile"));
  ASSERT_TRUE(visible("optionMenu"));
  // Both panels are still open at this tap, so finding them closed after the reload shows that
  // leaving cleared their state.
  run("tap LandButton");
  EXPECT_EQ(engine_->activeScene()->name(), "Land");
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  run("frames 1");
  EXPECT_FALSE(visible("dialogProfile"));
  EXPECT_FALSE(visible("optionMenu"));
  run("tap FeatureButton1");
  EXPECT_TRUE(visible("/HomeScreen/dialogFeature"));
}

TEST_F(HomeScreenTest, AnErrorInsideAReactionIsLoggedWithTheReactionsName) {
  struct Case {
    const char* destroyed;  // the widget the reaction needs, gone while the screen lives
    std::function<void()> load;
    const char* reaction;
  };
  const std::vector<Case> cases = {
      {"coinNumber", [this] { store<WalletStore>().getWallet(false); }, "walletState: "},
      {"/HomeScreen/loading", [this] { store<RankUserStore>().getRankUser(); }, "rank user: "},
  };
  // Both reads succeed, so the reactions have a value to show and fail on the missing widget and
  // not on the answer.
  route("wallet/detail", R"({"balance":5})");
  route("profile/rank/detail", R"({"rank":3})");
  for (const Case& c : cases) {
    // A new recorder per case, so a line logged by the first case cannot satisfy the second.
    LogRecorder log;
    object(c.destroyed).destroy();
    run("frames 1");
    c.load();
    const auto logged = [&] {
      const auto errors = log.errors();
      // rfind with position 0 matches only at the start of the line, so the name appearing later
      // in a message does not count.
      return std::any_of(errors.begin(), errors.end(), [&](const std::string& line) { return line.rfind(c.reaction, 0) == 0; });
    };
    EXPECT_TRUE(frameUntil(logged, 5)) << c.reaction << "\n" << log.text();
  }
}

}  // namespace
}  // namespace ff::test
