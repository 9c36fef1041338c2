/*
 * Runs the home screen's crafting panel against a local server that answers with routed JSON.
 * Opening the panel asks for the fee; the answer fills in the fee and the quantity and binds the
 * craft button to the part it names. Crafting posts that part's itemId and closes the panel, and
 * the outcome appears in the home screen's own success or error dialog. Tests route their answers
 * first, then call openCrafting, then craft, which needs an open panel with a bound button.
 */
#include "ScreenFixture.hpp"
#include "engine/Button.hpp"
#include "engine/Text.hpp"
#include "screens/panels/CraftingDialogController.hpp"
#include "stores/GraftPartEggStore.hpp"
#include "stores/HomeDialogStore.hpp"

#include <string>
#include <vector>

namespace ff::test {
namespace {

// The fee is pasted in as raw JSON, so it has to be a valid number: ("2.5", 7, 3) gives
// feeCrafting 2.5 with itemId 7 and quantity 3.
std::string feeAnswer(const std::string& fee, int itemId, int quantity) {
  return R"({"feeCrafting":)" + fee + R"(,"storage":{"id":90,"itemId":)" + std::to_string(itemId) +
         R"(,"quantity":)" + std::to_string(quantity) + "}}";
}

class CraftingDialogTest : public ScreenFixture {
 protected:
  CraftingDialogTest() : ScreenFixture(LoopbackServer::Serving::InOrder) {}

  // The base fixture goes first because the route and the scene load use what it sets up.
  void SetUp() override {
    ScreenFixture::SetUp();
    route("storage/crafting-egg-open-fee", feeAnswer("2.5", 7, 3));
    ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  }
  // Waits for one more fee request than before as well as for Success, which may still be true
  // from an earlier opening. It suits accepted fees alone: a refused one would never meet the
  // condition.
  void openCrafting() {
    const std::size_t fees = requestsTo("storage/crafting-egg-open-fee").size();
    ASSERT_EQ(run("tap MenuButton"), R"({"ok":true})");
    ASSERT_EQ(run("tap CraftingButton"), R"({"ok":true})");
    ASSERT_TRUE(frameUntil([&] {
      const CraftEggOpenFeeState& fee = store<GraftPartEggStore>().CraftEggOpenFeeState;
      return requestsTo("storage/crafting-egg-open-fee").size() == fees + 1 && fee.Success.peek() == true;
    }));
    run("frames 2");
  }
  // Loading is also false before the request has gone out, so the request count has to rise too
  // before the crafting counts as finished.
  void craft() {
    const std::size_t before = requestsTo("storage/crafting-egg").size();
    ASSERT_EQ(run("tap CraftingDialog/buttonCrafting"), R"({"ok":true})");
    ASSERT_TRUE(frameUntil([&] {
      // Either way the panel closes once the answer is in.
      return requestsTo("storage/crafting-egg").size() == before + 1 && !store<GraftPartEggStore>().State.Loading.peek() &&
             !visible("CraftingDialog");
    }));
    run("frames 2");
  }
  // The match is exact because "storage/crafting-egg" is also the beginning of the fee's path. The
  // result holds copies of the requests.
  std::vector<RecordedRequest> requestsTo(const std::string& p) {
    std::vector<RecordedRequest> out;
    for (const auto& request : server_.requests()) {
      if (request.target == "/api/" + p) out.push_back(request);
    }
    return out;
  }
  std::string text(const std::string& p) { return object(p).getComponent<engine::Text>()->text(); }
  // Looked up on each call, so it finds the button of the scene that is loaded now.
  engine::Button& craftButton() { return *object("CraftingDialog/buttonCrafting").getComponent<engine::Button>(); }
};

TEST_F(CraftingDialogTest, EachOpeningAsksForTheFeeAndTheButtonKeepsOneListenerForTheLatestPart) {
  openCrafting();
  EXPECT_EQ(text("CraftingDialog/fee"), "2.5");
  EXPECT_EQ(text("CraftingDialog/quantity"), "x3");
  ASSERT_EQ(run("tap CraftingDialog/close"), R"({"ok":true})");
  run("frames 1");
  EXPECT_FALSE(visible("CraftingDialog"));

  // A different part with none in stock: the quantity reads x0, yet the button stays interactable.
  route("storage/crafting-egg-open-fee", feeAnswer("10", 8, 0));
  openCrafting();
  EXPECT_EQ(requestsTo("storage/crafting-egg-open-fee").size(), 2u);
  EXPECT_EQ(text("CraftingDialog/fee"), "10");
  EXPECT_EQ(text("CraftingDialog/quantity"), "x0");
  EXPECT_EQ(craftButton().listenerCount(), 1u);
  EXPECT_TRUE(craftButton().interactable());

  route("storage/crafting-egg", R"({"id":91,"quantity":1})");
  craft();
  const auto crafted = requestsTo("storage/crafting-egg");
  // One post with itemId 8 shows that the binding for part 7 was replaced. Had both listeners
  // stayed, a single tap would have crafted twice.
  ASSERT_EQ(crafted.size(), 1u);
  EXPECT_EQ(crafted[0].method, "POST");
  EXPECT_EQ(crafted[0].body, R"({"itemId":8})");
  // A success closes the panel and congratulates in the screen's own success dialog.
  EXPECT_FALSE(visible("CraftingDialog"));
  EXPECT_FALSE(store<HomeDialogStore>().State().IsShowCrafting.peek());
  ASSERT_TRUE(visible("/HomeScreen/successDialog"));
  EXPECT_EQ(text("/HomeScreen/successDialog/Success_Dialog_BG/Content"),
            "Congratulations!\nYou have successfully matched");
}

TEST_F(CraftingDialogTest, AFailedOrEmptyCraftingClosesThePanelAndShowsTheScreensErrorDialog) {
  struct Case {
    bool refused;
    const char* shown;
  };
  // A "null" answer is a success without an item and shows plain "Error". A refusal shows the
  // general text for its status instead of the server's "No parts".
  for (const Case& c : {Case{false, "Error"},
                        Case{true, "The request was not accepted. Please check what you entered."}}) {
    SCOPED_TRACE(c.shown);
    if (c.refused) {
      routeFailure("storage/crafting-egg", "No parts");
    } else {
      route("storage/crafting-egg", "null");
    }
    openCrafting();
    craft();
    EXPECT_FALSE(visible("CraftingDialog"));
    EXPECT_FALSE(store<HomeDialogStore>().State().IsShowCrafting.peek());
    ASSERT_TRUE(visible("/HomeScreen/dialogError"));
    EXPECT_EQ(text("/HomeScreen/dialogError/Error_Dialog_BG/Content"), c.shown);
    // Emptied once shown, so the old refusal cannot raise the dialog again.
    EXPECT_EQ(store<GraftPartEggStore>().State.Message.peek(), "");
    // Both cases share one home screen, so the dialog is dismissed here; otherwise the next case
    // could find this one still open.
    ASSERT_EQ(run("tap /HomeScreen/dialogError/Error_Dialog_BG/buttonOk"), R"({"ok":true})");
    run("frames 1");
  }
}

// A refused crafting is answered once: the panel of a home screen made afterwards (back from
// another screen, or signed in again) opens and stays open rather than closing on that old answer.
TEST_F(CraftingDialogTest, ARefusedCraftingDoesNotCloseTheNextHomeScreensPanel) {
  routeFailure("storage/crafting-egg", "No parts");
  openCrafting();
  craft();
  ASSERT_TRUE(visible("/HomeScreen/dialogError"));
  ASSERT_EQ(run("tap /HomeScreen/dialogError/Error_Dialog_BG/buttonOk"), R"({"ok":true})");

  // The stores keep their state through this load, so anything left of the refusal would meet the
  // new panel.
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  openCrafting();
  // Gives a late reaction to the old answer a few frames to show itself before the panel is
  // checked.
  run("frames 5");
  EXPECT_TRUE(visible("CraftingDialog"));
  EXPECT_TRUE(store<HomeDialogStore>().State().IsShowCrafting.peek());
  EXPECT_FALSE(visible("/HomeScreen/dialogError"));
}

TEST_F(CraftingDialogTest, AFailedFeeShowsItsMessageAndKeepsTheLastBinding) {
  openCrafting();
  ASSERT_EQ(run("tap CraftingDialog/close"), R"({"ok":true})");
  routeFailure("storage/crafting-egg-open-fee", "Closed");
  // Tapped by hand because openCrafting waits for a success that this fee never brings.
  ASSERT_EQ(run("tap MenuButton"), R"({"ok":true})");
  ASSERT_EQ(run("tap CraftingButton"), R"({"ok":true})");
  ASSERT_TRUE(frameUntil([&] { return visible("/HomeScreen/dialogError"); }));
  EXPECT_EQ(text("/HomeScreen/dialogError/Error_Dialog_BG/Content"),
            "The request was not accepted. Please check what you entered.");
  // The message is kept, and the craft button still crafts the last part it was given.
  EXPECT_NE(store<GraftPartEggStore>().CraftEggOpenFeeState.Message.peek(), "");
  // The refused answer changes neither the fee of the first opening nor the button's single
  // listener.
  EXPECT_EQ(text("CraftingDialog/fee"), "2.5");
  EXPECT_EQ(craftButton().listenerCount(), 1u);
}

}  // namespace
}  // namespace ff::test
