#include "ScreenFixture.hpp"
#include "engine/Animator.hpp"
#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "screens/RewardController.hpp"
#include "stores/RewardChestStore.hpp"
#include "stores/RewardDialogStore.hpp"
#include "stores/WalletStore.hpp"
#include "tables/ItemImage.hpp"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace ff::test {
namespace {

const std::string kOk = R"({"ok":true})";

struct Chests {
  int rubyId = 2;
  int rubyOpenDay = 10;
  int amethystId = 3;
  int amethystOpenDay = 5;
};

std::string chestList(const Chests& c) {
  return fmt::format(R"({{"ruby":{{"id":{},"title":"Ruby Chest","keyNumber":5,"openDay":{}}},)"
                     R"("amethyst":{{"id":{},"title":"Amethyst Chest","keyNumber":10,"openDay":{}}}}})",
                     c.rubyId, c.rubyOpenDay, c.amethystId, c.amethystOpenDay);
}

std::string reward(const std::string& code, int quantity) {
  return fmt::format(R"({{"itemId":1,"itemName":"{}","itemCode":"{}","quantity":{}}})", code, code, quantity);
}

class RewardScreenTest : public ScreenFixture {
 protected:
  // The chest screen, entered with `chests` on the server and, when given, the wallet storage
  // already read with `keys`.
  void enter(const Chests& chests, std::optional<int> keys = 12) {
    route("storage/reward-chests", chestList(chests));
    if (keys) readKeys(*keys);
    ASSERT_TRUE(engine_->scenes().loadNow("Reward"));
    ASSERT_TRUE(frameUntil([&] { return text("rubyChestName") == "Ruby Chest"; }));
    run("frames 1");
  }
  void readKeys(int keys) {
    route("wallet/storage", fmt::format(R"({{"totalVexo":1,"totalDuska":2,"keyPoint":{}}})", keys));
    store<WalletStore>().getWalletStorage();
    ASSERT_TRUE(frameUntil([&] { return store<WalletStore>().WalletStorageState.Loading.get() == false; }));
    run("frames 1");
  }
  // A refusal by the server with its own error code.
  void routeRefusal(const std::string& path, int code, const std::string& message) {
    std::lock_guard lock(routesMutex_);
    routes_[path] = fmt::format(R"({{"success":0,"code":{},"message":"{}","data":null}})", code, message);
  }
  // Taps an open button and runs frames until the opening's answer has been taken in.
  void open(const std::string& button) {
    ASSERT_EQ(run("tap " + button), kOk);
    auto& chests = store<RewardChestStore>();
    ASSERT_TRUE(frameUntil([&] { return !chests.OneChestState.Loading.get() && !chests.AllChestState.Loading.get(); }));
    run("frames 1");
  }
  // The result dialog's OK, once it shows.
  void closeResult() {
    ASSERT_EQ(run("until visible btnOk 5"), kOk);
    ASSERT_EQ(run("tap btnOk"), kOk);
    run("frames 1");
  }

  std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text(); }
  bool usable(const std::string& button) { return object(button).getComponent<engine::Button>()->interactable(); }
  std::string sprite(const std::string& path) { return object(path).getComponent<engine::Image>()->sprite(); }
  std::string state(const std::string& path) { return object(path).getComponent<engine::Animator>()->currentState(); }
  RewardController& screen() { return *object("RewardScreen").getComponent<RewardController>(); }
  std::vector<bool> slotsShown() {
    std::vector<bool> shown;
    for (int i = 1; i <= 5; ++i) shown.push_back(visible(fmt::format("group/Slot{}", i)));
    return shown;
  }
};

TEST_F(RewardScreenTest, TheButtonsAndCostTextsFollowTheKeysAndTheOpeningsLeft) {
  struct Case {
    int keys;
    int rubyLeft;
    int amethystLeft;
    bool rubyUsable;
    std::string rubyAll;
    bool amethystUsable;
    std::string amethystAll;
  };
  const std::vector<Case> cases = {
      // 12 keys pay for two amethyst openings of the three left: 10 keys' worth.
      {12, 2, 3, true, "2", true, "10"},
      // 4 keys pay for no amethyst opening; the buttons stay usable.
      {4, 2, 3, true, "2", true, ""},
      // Enough keys for every opening left: all of them.
      {30, 10, 3, true, "10", true, "15"},
      {15, 10, 3, true, "10", true, "15"},
      // No keys closes all four, whatever the counters say.
      {0, 10, 5, false, "", false, ""},
      {-3, 10, 5, false, "", false, ""},
      // A chest with no opening left today closes alone.
      {12, 0, 3, false, "", true, "10"},
      {12, 2, 0, true, "2", false, ""},
  };
  for (const Case& c : cases) {
    const std::string name = fmt::format("{} keys, {} ruby and {} amethyst left", c.keys, c.rubyLeft, c.amethystLeft);
    enter({.rubyOpenDay = c.rubyLeft, .amethystOpenDay = c.amethystLeft}, c.keys);
    EXPECT_EQ(text("receiveKeyPoint"), std::to_string(c.keys)) << name;
    for (const char* button : {"buttonOpenRuby", "buttonOpenAllRuby"}) EXPECT_EQ(usable(button), c.rubyUsable) << name;
    for (const char* button : {"buttonOpenAmethyst", "buttonOpenAllAmethyst"}) {
      EXPECT_EQ(usable(button), c.amethystUsable) << name;
    }
    EXPECT_EQ(visible("disabledOneRed"), !c.rubyUsable) << name;
    EXPECT_EQ(visible("disabledAllRed"), !c.rubyUsable) << name;
    EXPECT_EQ(visible("disabledOnePurple"), !c.amethystUsable) << name;
    EXPECT_EQ(visible("disabledAllPurple"), !c.amethystUsable) << name;
    EXPECT_EQ(text("valueOpenAllRuby"), c.rubyAll) << name;
    EXPECT_EQ(text("valueOpenAllAmethyst"), c.amethystAll) << name;
    // One amethyst opening shows the chest's own key number, even though the texts count 5 a chest.
    EXPECT_EQ(text("valueOpenOneAmethyst"), "10") << name;
  }
  EXPECT_EQ(text("valueOpenOneRuby"), "5");
  EXPECT_EQ(text("amethystChestName"), "Amethyst Chest");
}

TEST_F(RewardScreenTest, TheButtonsStayClosedUntilTheKeysAreKnown) {
  enter({}, std::nullopt);
  EXPECT_FALSE(usable("buttonOpenRuby"));
  EXPECT_TRUE(visible("disabledAllPurple"));
  // A tap on a closed button opens nothing.
  run("tap buttonOpenRuby");
  run("frames 2");
  for (const auto& request : server_.requests()) EXPECT_EQ(request.target.find("reward-chests/open"), std::string::npos);
  readKeys(12);
  EXPECT_TRUE(usable("buttonOpenRuby"));
  EXPECT_FALSE(visible("disabledAllPurple"));
}

TEST_F(RewardScreenTest, ARubyOpeningRefusedWith609LowersItsCounterAndShowsTheMessageTwoSecondsLater) {
  enter({.rubyId = 2, .rubyOpenDay = 1});
  routeRefusal("storage/reward-chests/open", 609, "No Ruby Chest is left to open today");
  open("buttonOpenRuby");
  const OpenOneChestState& one = store<RewardChestStore>().OneChestState;
  EXPECT_EQ(one.Success.get(), false);
  EXPECT_EQ(one.Code.get(), 609);
  // Taken in at once and shown later.
  EXPECT_EQ(one.Message.get(), "");
  EXPECT_EQ(screen().totalRewardRed(), 0);
  EXPECT_EQ(screen().totalRewardPurple(), 5);
  // The failure opens the result panel too, with no reward in it.
  EXPECT_TRUE(visible("resultRewad"));
  run("wait 1.9");
  EXPECT_FALSE(visible("/RewardScreen/dialogError"));
  EXPECT_EQ(slotsShown(), std::vector<bool>(5, false));
  run("wait 0.2");
  ASSERT_TRUE(visible("/RewardScreen/dialogError"));
  EXPECT_EQ(text("/RewardScreen/dialogError/Error_Dialog_BG/Content"), "No chests left to open today.");

  // The buttons follow at the next wallet storage: the ruby chest has no opening left.
  readKeys(12);
  EXPECT_FALSE(usable("buttonOpenRuby"));
  EXPECT_FALSE(usable("buttonOpenAllRuby"));
  EXPECT_TRUE(usable("buttonOpenAmethyst"));
  EXPECT_EQ(text("valueOpenAllRuby"), "");
}

// The development server numbers the ruby chest 1 and the amethyst chest 2; an opening counts on
// the chest whose button was pressed, whichever number it has.
TEST_F(RewardScreenTest, AnOpeningCountsOnTheChestThatWasOpened) {
  for (const Chests& numbering : {Chests{.rubyId = 1, .amethystId = 2}, Chests{.rubyId = 2, .amethystId = 1}}) {
    const std::string name = fmt::format("ruby {}, amethyst {}", numbering.rubyId, numbering.amethystId);
    enter(numbering);
    route("storage/reward-chests/open", reward("HAT_GIONG", 3));
    open("buttonOpenRuby");
    EXPECT_EQ(screen().chestId(), numbering.rubyId) << name;
    EXPECT_EQ(server_.requests().back().body, fmt::format(R"({{"chestItemId":{}}})", numbering.rubyId)) << name;
    EXPECT_EQ(screen().totalRewardRed(), 9) << name;
    EXPECT_EQ(screen().totalRewardPurple(), 5) << name;
    closeResult();

    route("storage/reward-chests/open-all", "[" + reward("GEN1", 2) + "]");
    open("buttonOpenAllAmethyst");
    EXPECT_EQ(screen().chestId(), numbering.amethystId) << name;
    EXPECT_EQ(screen().totalRewardRed(), 9) << name;
    EXPECT_EQ(screen().totalRewardPurple(), 0) << name;
    closeResult();

    // Shown at the next wallet storage.
    readKeys(30);
    EXPECT_EQ(text("valueOpenAllRuby"), "9") << name;
    EXPECT_FALSE(usable("buttonOpenAllAmethyst")) << name;
  }
}

TEST_F(RewardScreenTest, AnOpeningShakesTheChestOpensItsLidAndFillsTheSlots) {
  enter({});
  std::string seven = "[";
  const std::vector<std::pair<std::string, int>> rewards = {
      {"GEN1", 2}, {"DA_VANG", 1}, {"SKILL_BOOK", 1}, {"NOT_AN_ITEM", 4}, {"GEN2", 1}, {"TUI_TIEN", 2}, {"GEN1", 3}};
  for (const auto& [code, quantity] : rewards) seven += (seven.size() > 1 ? "," : "") + reward(code, quantity);
  route("storage/reward-chests/open-all", seven + "]");
  ASSERT_EQ(run("tap buttonOpenAllAmethyst"), kOk);
  // The opened chest goes to the middle, the other one out of sight, and it shakes in pictures of
  // its own: the lid hides meanwhile. The timeline runs whenever the answer comes.
  const auto& box = object("boxPurple").transform().position;
  EXPECT_EQ(box.x, -242);
  EXPECT_EQ(box.y, -300);
  EXPECT_FALSE(visible("boxRed"));
  EXPECT_EQ(state("boxPurple"), "shake");
  EXPECT_TRUE(visible("boxPurple/vfx1"));
  run("frames 1");
  EXPECT_EQ(sprite("boxPurple/Body").rfind("Sprites/Reward/Chest_Amethyst_Shake_0", 0), 0u);
  EXPECT_EQ(object("boxPurple/Lid").getComponent<engine::Image>()->color().a, 0);
  run("wait 0.9");
  EXPECT_EQ(state("boxPurple"), "shake");
  run("wait 0.1");
  EXPECT_EQ(state("boxPurple"), "idle");
  EXPECT_EQ(state("boxPurple/Lid"), "open");
  EXPECT_EQ(sprite("boxPurple/Body"), "Sprites/Reward/Chest_Amethyst_Body");
  EXPECT_EQ(sprite("boxPurple/Lid"), "Sprites/Reward/Chest_Amethyst_LidOpen");
  EXPECT_EQ(object("boxPurple/Lid").getComponent<engine::Image>()->color().a, 1);
  EXPECT_FALSE(visible("boxPurple/vfx2"));
  run("wait 0.5");
  EXPECT_TRUE(visible("boxPurple/vfx2"));
  EXPECT_FALSE(visible("boxPurple/vfx1"));

  // Seven rewards fill the five slots.
  ASSERT_TRUE(frameUntil([&] { return store<RewardChestStore>().AllChestState.Success.get() == true; }));
  run("frames 1");
  EXPECT_TRUE(visible("resultRewad"));
  EXPECT_EQ(slotsShown(), std::vector<bool>(5, true));
  for (int i = 0; i < 5; ++i) {
    const std::string slot = fmt::format("group/Slot{}", i + 1);
    const auto& [code, quantity] = rewards[i];
    EXPECT_EQ(sprite(slot + "/Image_Item"), ItemImage::GetItemImage(code).value_or("Sprites/Reward/Item_Unknown")) << code;
    EXPECT_EQ(text(slot + "/quantity"), "x" + std::to_string(quantity)) << code;
  }

  // Closing puts both chests back at rest and forgets both outcomes.
  closeResult();
  EXPECT_FALSE(visible("resultRewad"));
  EXPECT_FALSE(store<RewardDialogStore>().State().IsShowResultReward.get());
  EXPECT_FALSE(store<RewardChestStore>().AllChestState.Success.get().has_value());
  EXPECT_FALSE(store<RewardChestStore>().OneChestState.Success.get().has_value());
  EXPECT_TRUE(visible("boxRed"));
  EXPECT_EQ(object("boxPurple").transform().position.x, 0);
  EXPECT_EQ(object("boxPurple").transform().position.y, -30);
  EXPECT_EQ(object("boxRed").transform().position.x, -10);
  EXPECT_EQ(object("boxRed").transform().position.y, -30);
  EXPECT_FALSE(visible("boxPurple/vfx2"));
  EXPECT_EQ(state("boxPurple/Lid"), "closed");
  run("frames 1");
  EXPECT_EQ(sprite("boxPurple/Lid"), "Sprites/Reward/Chest_Amethyst_Lid");

  // Two rewards show the first two slots: the opening hid the others when it started.
  route("storage/reward-chests/open-all", "[" + reward("BLUE_STONE", 1) + "," + reward("DA_DO", 5) + "]");
  open("buttonOpenAllRuby");
  run("wait 1.5");
  EXPECT_EQ(slotsShown(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(sprite("group/Slot2/Image_Item"), "Sprites/DA_DO");
  EXPECT_EQ(text("group/Slot2/quantity"), "x5");
  EXPECT_FALSE(visible("boxPurple"));
  EXPECT_EQ(object("boxRed").transform().position.x, 232);
}

TEST_F(RewardScreenTest, TheOkButtonCannotBePressedInTheFirstTwoSeconds) {
  enter({});
  route("storage/reward-chests/open", reward("GEN2", 1));
  for (int showing = 0; showing < 2; ++showing) {
    open("buttonOpenAmethyst");
    ASSERT_TRUE(visible("resultRewad"));
    run("wait 1.9");
    EXPECT_NE(run("tap btnOk"), kOk) << showing;
    EXPECT_TRUE(visible("resultRewad")) << showing;
    run("wait 0.2");
    ASSERT_EQ(run("tap btnOk"), kOk) << showing;
    run("frames 1");
    EXPECT_FALSE(visible("resultRewad")) << showing;
  }
  // The body of the dialog takes taps and does nothing with them, nor does the dimmed screen.
  open("buttonOpenAmethyst");
  ASSERT_EQ(run("tap Reward_Result_BG"), kOk);
  ASSERT_EQ(run("tap resultRewad/Backdrop"), kOk);
  run("frames 1");
  EXPECT_TRUE(visible("resultRewad"));
}

TEST_F(RewardScreenTest, AFailedListOrWalletStorageShowsItsMessageAtOnceAndOnlyOnce) {
  enter({});
  routeFailure("storage/reward-chests", "chests down");
  store<RewardChestStore>().getListRewardChest();
  ASSERT_TRUE(frameUntil([&] { return visible("/RewardScreen/dialogError"); }));
  EXPECT_EQ(text("/RewardScreen/dialogError/Error_Dialog_BG/Content"), "The request was not accepted. Please check what you entered.");
  EXPECT_EQ(store<RewardChestStore>().State.Message.get(), "");
  ASSERT_EQ(run("tap /RewardScreen/dialogError/Error_Dialog_BG/buttonOk"), kOk);
  run("frames 2");
  EXPECT_FALSE(visible("/RewardScreen/dialogError"));

  routeFailure("wallet/storage", "storage down");
  store<WalletStore>().getWalletStorage();
  ASSERT_TRUE(frameUntil([&] { return visible("/RewardScreen/dialogError"); }));
  EXPECT_EQ(store<WalletStore>().WalletStorageState.Message.get(), "");
  // The last keys read stay on the screen.
  EXPECT_EQ(text("receiveKeyPoint"), "12");
}

TEST_F(RewardScreenTest, HomeOpensTheChestScreenAndBackReturnsWithTheResultClosed) {
  route("storage/reward-chests", chestList({}));
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  ASSERT_EQ(run("tap RewardButton"), kOk);
  ASSERT_EQ(run("until scene Reward 5"), kOk);
  const RewardDialogState* before = &store<RewardDialogStore>().State();
  store<RewardDialogStore>().ShowResultReward();
  run("frames 1");
  ASSERT_TRUE(visible("resultRewad"));
  ASSERT_EQ(run("tap back"), kOk);
  ASSERT_EQ(run("until scene HomeScene 5"), kOk);
  EXPECT_NE(&store<RewardDialogStore>().State(), before);
  EXPECT_FALSE(store<RewardDialogStore>().State().IsShowResultReward.get());
  // The next visit starts with the result panel closed.
  ASSERT_EQ(run("tap RewardButton"), kOk);
  ASSERT_EQ(run("until scene Reward 5"), kOk);
  run("frames 1");
  EXPECT_FALSE(visible("resultRewad"));
}

// The screen's waits and the chest's timeline die with the screen: a failure whose message waits
// its 2 s and an opening mid-shake, both left behind, do nothing once the player is home.
TEST_F(RewardScreenTest, LeavingMidOpeningLeavesNothingRunning) {
  enter({});
  routeRefusal("storage/reward-chests/open", 602, "Not enough keys");
  open("buttonOpenRuby");
  ASSERT_TRUE(visible("resultRewad"));
  screen().BackHome();
  ASSERT_EQ(run("until scene HomeScene 5"), kOk);
  run("wait 3");
  EXPECT_FALSE(visible("/HomeScreen/dialogError"));
  EXPECT_EQ(run("scene"), R"({"ok":true,"scene":"HomeScene","index":2})");
}

}  // namespace
}  // namespace ff::test
