/*
 * Drives the warrior panel through typed commands against a test server and checks what the panel,
 * the stores and the sent requests hold afterwards. A test usually serves a roster, picks the main
 * warrior from it, opens the panel and then taps rows, the quick-select button or the rename
 * dialog. Answers are routed before the tap that requests them, and the effects are read after
 * further frames have run. The panel, the home screen and the stores share the main warrior and
 * the roster list, so a change made in one place is checked in the others. The tests also cover
 * closing, an empty roster and three different scenes.
 */
#include "ScreenFixture.hpp"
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
#include "stores/StoreComponent.hpp"
#include "stores/WarriorStore.hpp"
#include "screens/panels/WarriorRow.hpp"
#include "widgets/BarControl.hpp"
#include "widgets/ChangeButtonSprite.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ff::test {
namespace {

// Three warriors as the server lists them: Pip (common, not default), Rowan (legendary, the
// default) and Nell (epic, sent without isDefault).
constexpr const char* kRoster = R"([
  {"id":1,"uniqueNumber":"A-1","heroName":"Pip","heroType":"Aidens","hp":50,"attack":10,"speed":10,"defend":5,
   "energy":5,"usedEnergy":2,"isDefault":0,"level":2},
  {"id":2,"uniqueNumber":"B-2","heroName":"Rowan","heroType":"Jez","hp":180,"attack":21,"speed":16,"defend":17,
   "energy":10,"usedEnergy":3,"isDefault":1,"level":7},
  {"id":3,"uniqueNumber":"C-3","heroName":"Nell","heroType":"Knox","hp":150,"attack":17,"speed":13,"defend":14,
   "energy":8,"usedEnergy":8,"level":4}])";

// The helpers look up objects and stores anew at each call, so they can be used again after a
// scene or roster load. What they hand out can go stale: rows() gives raw pointers into the scene,
// while barOf() and main() give references to live values. Fetch rows again after a reload, and
// copy a value that has to outlive a change.
class ZendrikWarriorDialogTest : public ScreenFixture {
 protected:
  // The base set-up has to come first, because engine_ is used right after it. Each test therefore
  // starts on HomeScene, and a test for another screen loads that scene itself.
  void SetUp() override {
    ScreenFixture::SetUp();
    ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  }

  // Reads `roster` and, as the loading screen does, takes its entry `main` as the main warrior.
  void loadRoster(const std::string& roster, std::optional<std::size_t> main = 1) {
    // The answer has to be in place before getWarrior asks for it. The default index 1 is the
    // second entry, Rowan in kRoster. Passing std::nullopt leaves the current main warrior alone,
    // which is needed for "[]", where at() would throw for any index.
    route("character/user", roster);
    WarriorStore& warriors = store<WarriorStore>();
    warriors.getWarrior(true);
    // A failed ASSERT leaves this helper, not the calling test: the main warrior is then not
    // chosen, and the test goes on with its next line. The same holds for the assertions in
    // openPanel.
    ASSERT_TRUE(frameUntil([&] { return warriors.State.Success.get() == true && !warriors.State.Loading.get(); }));
    if (main) store<CharacterMainStore>().chooseMain(warriors.State.ListWarrior.get()->at(*main));
    run("frames 1");
  }
  void openPanel() {
    ASSERT_EQ(run("tap buttonCharacterNumber"), R"({"ok":true})");
    run("frames 1");
    ASSERT_TRUE(visible("zendrikWarrior"));
  }
  // The rows: the visible direct children of the panel's gameParent, in order.
  std::vector<engine::GameObject*> rows(const std::string& panel = "zendrikWarrior") {
    engine::GameObject& parent = object(panel + "/gameParent");
    std::vector<engine::GameObject*> out;
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
      if (parent.child(i).activeInHierarchy()) out.push_back(&parent.child(i));
    }
    return out;
  }
  static std::string textOf(engine::GameObject& root, const std::string& name) {
    return root.require(name, name).getComponent<engine::Text>()->text();
  }
  // Returns a reference to the component's own vector, so a later read sees later changes. Copy
  // the number out, as templateValue does further down, to keep the value from before a change.
  static const std::vector<float>& barOf(engine::GameObject& root, const std::string& name) {
    return root.require(name, name).getComponent<BarControl>()->values;
  }
  std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text(); }
  // Compares the whole target, so a request with a query string would not be counted. The count
  // runs over all the requests the server has recorded, not those since the last call, so an
  // expected 1 means one in total.
  std::size_t requestsTo(const std::string& path) {
    std::size_t n = 0;
    for (const auto& request : server_.requests()) n += request.target == "/api/" + path ? 1 : 0;
    return n;
  }
  // Hands back the store's own reference, which follows the store when the main warrior changes.
  // Tests that compare old and new records therefore copy it first into a Ref named before.
  const Ref<WarriorModel>& main() { return store<CharacterMainStore>().State.Warrior.get(); }
  bool quickSelectEnabled() { return object("zendrikWarrior/buttonQuickSelect").getComponent<engine::Button>()->interactable(); }
  // True as soon as one of the three screens has its flag raised, so expecting false proves that
  // the home, PVE and land flags are all down, not just that of the loaded scene.
  bool warriorPanelFlags() {
    return store<HomeDialogStore>().State().IsShowCharacterDialog.get() ||
           store<PVEDialogStore>().State().IsShowCharacterDialogPVE.get() ||
           store<LandDialogStore>().State().IsShowCharacterDialogLand.get();
  }
  // The order is home, PVE, land, and expected vectors have to follow it. Returning the three
  // separately lets a failure show which flag is wrong.
  std::vector<bool> changeNameFlags() {
    return {store<HomeDialogStore>().State().IsShowChangeNameDialog.get(),
            store<PVEDialogStore>().State().IsShowChangeNameDialogPVE.get(),
            store<LandDialogStore>().State().IsShowChangeNameDialogLand.get()};
  }
};

TEST_F(ZendrikWarriorDialogTest, EachWarriorOfTheRosterGetsARowInTheServersOrder) {
  loadRoster(kRoster);
  openPanel();
  const auto shown = rows();
  ASSERT_EQ(shown.size(), 3u);
  struct Row {
    const char* name;
    const char* icon;
    bool marked;
    std::vector<std::string> numbers;  // attack, speed, defend, hp
    std::vector<float> bars;           // first values of BarOne … BarFour
  };
  // The fourth bar is the worked-out one. Pip: 50 × 20 ÷ (10 + 10 + 2 × 5) = 1000 ÷ 30, cut to 33.
  // Rowan: 3600 ÷ 71, cut to 50. Nell: 3000 ÷ 58, cut to 51. The other bars take attack, speed and
  // defend as they are, and the number beside the fourth bar stays the plain hp.
  const std::vector<Row> expected = {
      {"Pip", "Sprites/common_avatar", false, {"10", "10", "5", "50"}, {10, 10, 5, 33}},
      {"Rowan", "Sprites/legendary_avatar", true, {"21", "16", "17", "180"}, {21, 16, 17, 50}},
      // No isDefault from the server counts as marked.
      {"Nell", "Sprites/epic_avatar", true, {"17", "13", "14", "150"}, {17, 13, 14, 51}},
  };
  // Index k ties both name lists to the order inside Row: One is attack, Two speed, Three defend
  // and Four hp. Reordering one list alone would compare the wrong stats.
  const char* bars[] = {"BarOne", "BarTwo", "BarThree", "BarFour"};
  const char* numbers[] = {"ValueChangeOne", "ValueChangeTwo", "ValueChangeThree", "ValueChangeFour"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    engine::GameObject& row = *shown[i];
    const Row& e = expected[i];
    EXPECT_EQ(textOf(row, "Name"), e.name);
    EXPECT_EQ(row.require("Image", "Image").getComponent<engine::Image>()->sprite(), e.icon) << e.name;
    EXPECT_EQ(row.require("Active_Img", "Active_Img").activeSelf(), e.marked) << e.name;
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(textOf(row, numbers[k]), e.numbers[k]) << e.name << " " << numbers[k];
      EXPECT_EQ(row.require(numbers[k], numbers[k]).getComponent<engine::Text>()->color(), (engine::Color{1, 1, 1, 1}));
      // Stops the test before the two reads below can run past the end of a shorter vector.
      ASSERT_GE(barOf(row, bars[k]).size(), 2u);
      EXPECT_EQ(barOf(row, bars[k])[0], e.bars[k]) << e.name << " " << bars[k];
      EXPECT_EQ(barOf(row, bars[k])[1], 0) << e.name << " " << bars[k];
    }
  }
  // The template that the rows are copied from must itself stay hidden, or the panel would show
  // one entry too many.
  EXPECT_FALSE(visible("zendrikWarrior/itemWarrior"));

  // The detail area starts on the main warrior.
  EXPECT_EQ(text("zendrikWarrior/characterName/Name"), "Rowan");
  EXPECT_EQ(object("zendrikWarrior/characterImage").getComponent<engine::Image>()->sprite(), "Sprites/Frame_Legenary");
  EXPECT_EQ(object("zendrikWarrior/sliderStrength").getComponent<engine::Slider>()->value(), 21);
  EXPECT_EQ(object("zendrikWarrior/sliderSpeed").getComponent<engine::Slider>()->value(), 16);
  EXPECT_EQ(object("zendrikWarrior/slideDefend").getComponent<engine::Slider>()->value(), 17);
  EXPECT_EQ(text("zendrikWarrior/energy"), "3/10");

  // A reload of the roster builds the rows anew, for the new list only.
  loadRoster(R"([{"id":1,"uniqueNumber":"A-1","heroName":"Pip","heroType":"Aidens"}])", std::nullopt);
  run("frames 1");
  // One row and not four: the earlier three must be gone. The main warrior is still Rowan here,
  // who is not in the new list, so the panel has to cope with that as well.
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(textOf(*rows()[0], "Name"), "Pip");
}

// hp × 20 ÷ (attack + speed + 2 × defend), rounded toward zero; a zero divisor keeps what the row
// template holds, and a server's huge number neither overflows nor wraps round.
TEST_F(ZendrikWarriorDialogTest, TheHitPointBarDividesByTheStatsAndKeepsTheTemplateValueForAZeroDivisor) {
  // Copied as a plain float before the rows exist, so it is the value a row starts with when the
  // division is skipped.
  const float templateValue = barOf(object("zendrikWarrior/itemWarrior"), "BarFour")[0];
  struct Case {
    const char* stats;
    std::optional<float> bar;  // none: the template's value
  };
  // The case with speed -2 reaches a zero divisor from non-zero stats: 2 + -2 + 2 × 0 = 0, so
  // testing each stat for zero would not be enough. With hp -50 the result is -1000 ÷ 30 = -33.3,
  // which becomes -33 and not -34. In the last case 2000000000 × 20 = 40000000000 is beyond 32
  // bits, yet a float holds it exactly, so plain equality works.
  const std::vector<Case> cases = {
      {R"("hp":50,"attack":10,"speed":10,"defend":5)", 33},
      {R"("hp":0,"attack":0,"speed":0,"defend":0)", std::nullopt},
      {R"("hp":90,"attack":0,"speed":0,"defend":0)", std::nullopt},
      {R"("hp":10,"attack":2,"speed":-2,"defend":0)", std::nullopt},
      {R"("hp":7,"attack":1,"speed":1,"defend":0)", 70},
      {R"("hp":-50,"attack":10,"speed":10,"defend":5)", -33},
      {R"("hp":2000000000,"attack":1,"speed":0,"defend":0)", 40000000000.0f},
  };
  std::string roster = "[";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Builds one warrior per case with ids from 1, joined by commas, so row i belongs to case i.
    // The hero type is the same throughout, which leaves the stats as the one thing that matters.
    roster += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i + 1) + R"(,"heroType":"Dion",)" + cases[i].stats + "}";
  }
  loadRoster(roster + "]", 0);
  openPanel();
  const auto shown = rows();
  ASSERT_EQ(shown.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(barOf(*shown[i], "BarFour")[0], cases[i].bar.value_or(templateValue)) << cases[i].stats;
    EXPECT_EQ(barOf(*shown[i], "BarFour")[1], 0) << cases[i].stats;
  }

  // A row whose bar holds a value of its own keeps it for a zero divisor, and only the second
  // value goes to 0.
  engine::GameObject& copy = engine_->activeScene()->instantiate(object("zendrikWarrior/itemWarrior"), nullptr);
  // The 4 is there to be lost: it shows that the second value is really set to 0 and was not 0
  // already.
  copy.require("BarFour", "BarFour").getComponent<BarControl>()->values = {17, 4};
  auto zero = std::make_shared<WarriorModel>();
  zero->hp = 90;
  WarriorRow(copy, zero).show();
  EXPECT_EQ(barOf(copy, "BarFour"), (std::vector<float>{17, 0}));
  // The empty result differs from a real 0: hp 0 with attack 10, speed 10 and defend 5 gives 0 ÷
  // 30 = 0, which is a value to show, while a zero divisor gives nothing to write.
  EXPECT_EQ(WarriorRow::hpBarValue(*zero), std::nullopt);
}

TEST_F(ZendrikWarriorDialogTest, AnUnknownHeroTypeKeepsTheTemplatesIconAndMarker) {
  // Set on the template before the roster is loaded, since the rows are copies of it. The sprite
  // then seen in a row shows that the row code left it untouched.
  object("zendrikWarrior/itemWarrior/Image").getComponent<engine::Image>()->setSprite("Sprites/Warrior/Row");
  loadRoster(R"([{"id":1,"uniqueNumber":"A-1","heroName":"Pip","heroType":"Dylan","isDefault":1},
                 {"id":5,"uniqueNumber":"Z-5","heroName":"Odd","heroType":"Zed","isDefault":1,"attack":3},
                 {"id":6,"uniqueNumber":"E-6","heroName":"Blank","heroType":"","isDefault":1}])",
             0);
  openPanel();
  const auto shown = rows();
  ASSERT_EQ(shown.size(), 3u);
  // Starts at 1 because row 0 has a known hero type. Both others, one with an unknown type and one
  // with an empty one, are sent with isDefault 1, yet their marker must stay off.
  for (std::size_t i = 1; i < 3; ++i) {
    engine::GameObject& row = *shown[i];
    EXPECT_EQ(row.require("Image", "Image").getComponent<engine::Image>()->sprite(), "Sprites/Warrior/Row");
    EXPECT_FALSE(row.require("Active_Img", "Active_Img").activeSelf());
  }
  // The rest of the row is filled as for any warrior.
  EXPECT_EQ(textOf(*shown[1], "Name"), "Odd");
  EXPECT_EQ(textOf(*shown[1], "ValueChangeOne"), "3");
  // The detail picture stays too (the main warrior's) when the unknown warrior is shown.
  EXPECT_EQ(object("zendrikWarrior/characterImage").getComponent<engine::Image>()->sprite(), "Sprites/Frame_Uncommon");
  run("tap zendrikWarrior/gameParent/itemWarrior[1]");
  EXPECT_EQ(text("zendrikWarrior/characterName/Name"), "Odd");
  EXPECT_EQ(object("zendrikWarrior/characterImage").getComponent<engine::Image>()->sprite(), "Sprites/Frame_Uncommon");
}

TEST_F(ZendrikWarriorDialogTest, QuickSelectIsOffForTheMainWarriorAndMakesAnotherOneTheMainWarrior) {
  loadRoster(kRoster);
  openPanel();
  EXPECT_FALSE(quickSelectEnabled());
  // The tap command reports ok even for a button that is switched off, so its answer proves
  // nothing here. The request count after two more frames does.
  ASSERT_EQ(run("tap zendrikWarrior/buttonQuickSelect"), R"({"ok":true})");
  run("frames 2");
  EXPECT_EQ(requestsTo("character/selected-default"), 0u);

  // A row shows its warrior in detail and moves the marker there.
  ASSERT_EQ(run("tap zendrikWarrior/gameParent/itemWarrior[0]"), R"({"ok":true})");
  EXPECT_TRUE(quickSelectEnabled());
  EXPECT_EQ(text("zendrikWarrior/characterName/Name"), "Pip");
  EXPECT_EQ(object("zendrikWarrior/characterImage").getComponent<engine::Image>()->sprite(), "Sprites/Frame_common");
  EXPECT_EQ(text("zendrikWarrior/energy"), "2/5");
  const auto shown = rows();
  EXPECT_TRUE(shown[0]->require("Active_Img", "Active_Img").activeSelf());
  EXPECT_FALSE(shown[1]->require("Active_Img", "Active_Img").activeSelf());
  // Nell was marked at first because isDefault was not sent for her. A tap on a row has to clear
  // that marker too, so that one row alone is marked.
  EXPECT_FALSE(shown[2]->require("Active_Img", "Active_Img").activeSelf());

  // A failure shows in the panel's own error dialog, once, and the panel stays.
  routeFailure("character/selected-default", "Busy");
  run("tap zendrikWarrior/buttonQuickSelect");
  ASSERT_TRUE(frameUntil([&] { return visible("zendrikWarrior/dialogError"); }));
  // The message is emptied once the dialog has taken it over, which keeps the same failure from
  // being shown a second time.
  EXPECT_EQ(store<WarriorStore>().WarriorSelectDefaultState.Message.get(), "");
  EXPECT_TRUE(visible("zendrikWarrior"));
  EXPECT_EQ(main()->uniqueNumber, "B-2");
  run("tap zendrikWarrior/dialogError/Error_Dialog_BG/buttonOk");

  route("character/selected-default", R"({"id":1,"uniqueNumber":"A-1","heroName":"Pip","heroType":"Aidens","level":2,"isDefault":1})");
  run("tap zendrikWarrior/buttonQuickSelect");
  ASSERT_TRUE(frameUntil([&] { return main()->uniqueNumber == "A-1"; }));
  run("frames 2");
  EXPECT_EQ(server_.last().body, R"({"uniqueNumber":"A-1"})");
  EXPECT_EQ(main(), store<WarriorStore>().WarriorSelectDefaultState.Warrior.get());
  // Success goes back to having no value, so the panel opened again below does not find the
  // outcome of the earlier choice.
  EXPECT_FALSE(store<WarriorStore>().WarriorSelectDefaultState.Success.get().has_value());
  EXPECT_FALSE(visible("zendrikWarrior"));
  EXPECT_FALSE(warriorPanelFlags());
  EXPECT_EQ(text("NamePlate/characterName"), "Pip");  // the home screen shows the new main warrior
  EXPECT_TRUE(object("character/Common").activeSelf());

  // Shown again, the panel starts on the new main warrior, which cannot be chosen again.
  openPanel();
  EXPECT_EQ(text("zendrikWarrior/characterName/Name"), "Pip");
  EXPECT_FALSE(quickSelectEnabled());
}

TEST_F(ZendrikWarriorDialogTest, RenamingAnotherWarriorChangesItsRowAndLeavesTheMainWarrior) {
  loadRoster(kRoster);
  const Ref<WarriorModel> before = main();
  openPanel();
  run("tap zendrikWarrior/gameParent/itemWarrior[0]");
  ASSERT_EQ(run("tap zendrikWarrior/characterName"), R"({"ok":true})");
  run("frames 1");
  EXPECT_EQ(changeNameFlags(), (std::vector<bool>{true, true, true}));
  ASSERT_TRUE(visible("dialogChangeNameCharacter"));
  EXPECT_EQ(object("InputFieldCharacter").getComponent<engine::InputField>()->text(), "Pip");

  route("character/name-update", R"({"id":1,"uniqueNumber":"A-1","heroName":"Wren","heroType":"Aidens"})");
  ASSERT_EQ(run("type InputFieldCharacter Wren"), R"({"ok":true})");
  ASSERT_EQ(run("tap dialogChangeNameCharacter/Update"), R"({"ok":true})");
  // Calls rows() anew in each round, because the rows may be rebuilt while the answer is handled
  // and an older pointer could then be dangling.
  ASSERT_TRUE(frameUntil([&] { return textOf(*rows()[0], "Name") == "Wren"; }));
  run("frames 2");

  EXPECT_EQ(server_.last().body, R"({"uniqueNumber":"A-1","characterName":"Wren"})");
  EXPECT_EQ(changeNameFlags(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(visible("dialogChangeNameCharacter"));
  EXPECT_EQ(store<WarriorStore>().State.ListWarrior.get()->at(0)->heroName, "Wren");
  // The detail area is back on the main warrior, which is the same record with the same name.
  EXPECT_EQ(text("zendrikWarrior/characterName/Name"), "Rowan");
  EXPECT_FALSE(quickSelectEnabled());
  EXPECT_EQ(main(), before);
  EXPECT_EQ(main()->heroName, "Rowan");
  EXPECT_EQ(text("NamePlate/characterName"), "Rowan");
  // The panel renames through its own store; the shared one is left alone.
  EXPECT_FALSE(store<NameCharacterStore>().State.Warrior.get());
  EXPECT_EQ(requestsTo("character/name-update"), 1u);

  // A failed rename shows in the panel's error dialog and leaves the name.
  routeFailure("character/name-update", "Taken");
  // The successful rename put the detail area back on the main warrior, so the row has to be
  // tapped again. Without this the failing rename would be for Rowan.
  run("tap zendrikWarrior/gameParent/itemWarrior[0]");
  run("tap zendrikWarrior/characterName");
  run("frames 1");
  ASSERT_EQ(run("tap dialogChangeNameCharacter/Update"), R"({"ok":true})");
  ASSERT_TRUE(frameUntil([&] { return visible("zendrikWarrior/dialogError"); }));
  run("frames 1");
  // Fetches the store that sits on the panel object itself, since store<NameCharacterStore>()
  // gives the shared one, which the panel's renames do not touch.
  NameCharacterStore* own = storeOn<NameCharacterStore>(object("zendrikWarrior"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->State.Success.get(), false);
  EXPECT_EQ(own->State.Message.get(), "");  // shown once, then emptied
  EXPECT_EQ(textOf(*rows()[0], "Name"), "Wren");
}

TEST_F(ZendrikWarriorDialogTest, RenamingTheMainWarriorShowsTheNewNameOnTheHomeScreen) {
  loadRoster(kRoster);
  const Ref<WarriorModel> before = main();
  openPanel();
  run("tap zendrikWarrior/characterName");
  route("character/name-update", R"({"id":2,"uniqueNumber":"B-2","heroName":"Sable","heroType":"Jez"})");
  run("type InputFieldCharacter Sable");
  run("tap dialogChangeNameCharacter/Update");
  ASSERT_TRUE(frameUntil([&] { return text("NamePlate/characterName") == "Sable"; }));
  EXPECT_EQ(server_.last().body, R"({"uniqueNumber":"B-2","characterName":"Sable"})");
  EXPECT_NE(main(), before);  // a new record
  EXPECT_EQ(main()->heroName, "Sable");
  // The rename answer carries no level, so the 7 has to be taken over from the old record. Using
  // the answer as the new main warrior unchanged would lose it.
  EXPECT_EQ(main()->level, 7);
  EXPECT_EQ(text("zendrikWarrior/characterName/Name"), "Sable");
  EXPECT_EQ(textOf(*rows()[1], "Name"), "Sable");
  EXPECT_EQ(object("InputFieldCharacter").getComponent<engine::InputField>()->text(), "Sable");
}

// The panel limits the name field to 20 characters, counted as code points: a name of two-byte
// letters is cut after its twentieth letter, never inside one.
TEST_F(ZendrikWarriorDialogTest, ANewNameTakesAtMostTwentyCharactersNotBytes) {
  auto* field = object("InputFieldCharacter").getComponent<engine::InputField>();
  // Clears the limit first, so the 20 read after opening must have been set by the panel and not
  // by the scene.
  field->setCharacterLimit(0);
  loadRoster(kRoster);
  openPanel();
  EXPECT_EQ(field->characterLimit(), 20u);
  run("tap zendrikWarrior/gameParent/itemWarrior[0]");
  run("tap zendrikWarrior/characterName");
  run("frames 1");
  // Élodie has 6 letters, so three of them and Él make 18 + 2 = 20 characters, but 24 bytes.
  // Counting bytes would stop four letters early, after the third Élodi. The typed text adds four
  // more letters, which must be dropped, and it replaces the Pip that the field held.
  const std::string twenty = "ÉlodieÉlodieÉlodieÉl";
  ASSERT_EQ(run("type InputFieldCharacter " + twenty + "odie"), R"({"ok":true})");
  EXPECT_EQ(field->text(), twenty);
  route("character/name-update", R"({"id":1,"uniqueNumber":"A-1","heroName":")" + twenty + R"("})");
  run("tap dialogChangeNameCharacter/Update");
  ASSERT_TRUE(frameUntil([&] { return textOf(*rows()[0], "Name") == twenty; }));
  EXPECT_EQ(server_.last().body, R"({"uniqueNumber":"A-1","characterName":")" + twenty + R"("})");
}

// The change-name dialog's "Update" has one listener, the panel's, for the warrior it shows: the
// home screen binds none of its own, and showing the panel again replaces the binding.
TEST_F(ZendrikWarriorDialogTest, OneTapOnUpdateSendsOneRenameHoweverOftenThePanelWasShown) {
  loadRoster(kRoster);
  route("character/name-update", R"({"id":2,"uniqueNumber":"B-2","heroName":"Sable","heroType":"Jez"})");
  run("tap buttonChangeNameCharacter");
  ASSERT_TRUE(visible("dialogChangeNameCharacter"));
  run("tap dialogChangeNameCharacter/Update");
  run("frames 3");
  EXPECT_EQ(requestsTo("character/name-update"), 0u);
  run("tap dialogChangeNameCharacter/Discard");

  // Closes by button and by backdrop, twice each, and switches between two warriors every time.
  // Each of these steps is a chance to leave an extra listener behind.
  for (const char* close : {"zendrikWarrior/close", "zendrikWarrior", "zendrikWarrior/close", "zendrikWarrior"}) {
    openPanel();
    run("tap zendrikWarrior/gameParent/itemWarrior[2]");
    run("tap zendrikWarrior/gameParent/itemWarrior[1]");
    ASSERT_EQ(run(std::string("tap ") + close), R"({"ok":true})");
    run("frames 1");
    ASSERT_FALSE(visible("zendrikWarrior")) << close;
  }
  openPanel();
  run("tap zendrikWarrior/characterName");
  run("frames 1");
  EXPECT_EQ(object("dialogChangeNameCharacter/Update").getComponent<ChangeButtonSprite>()->OnClick.size(), 1u);
  run("type InputFieldCharacter Sable");
  run("tap dialogChangeNameCharacter/Update");
  ASSERT_TRUE(frameUntil([&] { return main()->heroName == "Sable"; }));
  // The extra frames give a second, unwanted request time to reach the server before the count is
  // taken.
  run("frames 5");
  EXPECT_EQ(requestsTo("character/name-update"), 1u);
}

TEST_F(ZendrikWarriorDialogTest, AnEmptyRosterClosesThePanel) {
  loadRoster(kRoster);
  openPanel();
  // Raises the other two screens' flags as well. The home flag alone would not show whether
  // closing for an empty roster clears all three.
  store<PVEDialogStore>().ShowCharacterPVE();
  store<LandDialogStore>().ShowCharacterLand();
  loadRoster("[]", std::nullopt);
  run("frames 1");
  EXPECT_FALSE(visible("zendrikWarrior"));
  EXPECT_FALSE(warriorPanelFlags());
  EXPECT_TRUE(rows().empty());
}

TEST_F(ZendrikWarriorDialogTest, GoToInventoryClosesThePanelOpensTheInventoryAndFreesUpdate) {
  loadRoster(kRoster);
  openPanel();
  ASSERT_EQ(run("tap zendrikWarrior/goToInventory"), R"({"ok":true})");
  run("frames 1");
  EXPECT_FALSE(visible("zendrikWarrior"));
  EXPECT_FALSE(warriorPanelFlags());
  // One tap raises the inventory flag in all three stores although only HomeScene is loaded, just
  // as closing the panel lowers the flags of all three.
  EXPECT_TRUE(store<HomeDialogStore>().State().IsShowInventoryDialog.get());
  EXPECT_TRUE(store<PVEDialogStore>().State().IsShowInventoryDialogPVE.get());
  EXPECT_TRUE(store<LandDialogStore>().State().IsShowInventoryDialogLand.get());
  // The panel's binding is gone; the inventory, open now, holds the one binding, for its warrior.
  run("frames 1");
  EXPECT_EQ(object("dialogChangeNameCharacter/Update").getComponent<ChangeButtonSprite>()->OnClick.size(), 1u);
}

// The same template on the three screens that carry it, shown and hidden through each screen's
// flags: its close button, its backdrop and its name area behave the same everywhere.
TEST_F(ZendrikWarriorDialogTest, ThePanelOpensAndClosesAlikeOnTheHomeLandAndArenaScreens) {
  struct Screen {
    const char* scene;
    const char* panel;
    const char* changeName;
    std::function<void()> show;
    std::function<bool()> shown;
  };
  // The PVE scene names its panel and its change-name dialog differently, so the paths come from
  // this table. The lambdas look the store up when called, not when the table is built.
  const std::vector<Screen> screens = {
      {"HomeScene", "zendrikWarrior", "dialogChangeNameCharacter", [this] { store<HomeDialogStore>().ShowCharacter(); },
       [this] { return store<HomeDialogStore>().State().IsShowCharacterDialog.get(); }},
      {"Land", "zendrikWarrior", "dialogChangeNameCharacter", [this] { store<LandDialogStore>().ShowCharacterLand(); },
       [this] { return store<LandDialogStore>().State().IsShowCharacterDialogLand.get(); }},
      {"PVE", "WarriorDialog", "changeNameDialog", [this] { store<PVEDialogStore>().ShowCharacterPVE(); },
       [this] { return store<PVEDialogStore>().State().IsShowCharacterDialogPVE.get(); }},
  };
  loadRoster(kRoster);
  for (const Screen& s : screens) {
    ASSERT_TRUE(engine_->scenes().loadNow(s.scene)) << s.scene;
    run("frames 1");
    const std::string panel = s.panel;
    EXPECT_FALSE(visible(panel)) << s.scene;
    for (const std::string& close : {panel + "/close", panel}) {
      s.show();
      run("frames 1");
      ASSERT_TRUE(visible(panel)) << s.scene;
      EXPECT_EQ(rows(panel).size(), 3u) << s.scene;
      EXPECT_EQ(text(panel + "/characterName/Name"), "Rowan") << s.scene;
      // A tap on the panel's own background must not count as a tap on the backdrop behind it. The
      // panel has to stay open until the real close that follows.
      run("tap " + panel + "/Zendrik_Warrior_BG");
      run("frames 1");
      EXPECT_TRUE(visible(panel)) << s.scene;
      run("tap " + close);
      run("frames 1");
      EXPECT_FALSE(visible(panel)) << s.scene << " " << close;
      EXPECT_FALSE(s.shown()) << s.scene;
      EXPECT_FALSE(warriorPanelFlags()) << s.scene;
    }
    // The name area opens the screen's change-name dialog; its backdrop closes it everywhere.
    s.show();
    run("frames 1");
    ASSERT_EQ(run("tap " + panel + "/characterName"), R"({"ok":true})") << s.scene;
    run("frames 1");
    EXPECT_TRUE(visible(s.changeName)) << s.scene;
    run(std::string("tap ") + s.changeName);
    run("frames 1");
    EXPECT_FALSE(visible(s.changeName)) << s.scene;
    EXPECT_EQ(changeNameFlags(), (std::vector<bool>{false, false, false})) << s.scene;
    // The name check ends by closing the name dialog, not the panel. Lowering the flags of all
    // three stores keeps one raised by show() from carrying over into the next scene, which
    // expects its panel hidden at the start.
    store<HomeDialogStore>().HideCharacter();
    store<PVEDialogStore>().HideCharacterPVE();
    store<LandDialogStore>().HideCharacterLand();
    run("frames 1");
  }
}

}  // namespace
}  // namespace ff::test
