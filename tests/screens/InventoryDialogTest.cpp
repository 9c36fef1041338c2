/*
 * Tests the inventory panel against a local server that records requests, checking both what the
 * panel shows and what it sends. The panel asks for no list when it opens, so a test loads the
 * scene, fills the store with preload and then opens the panel; a main warrior, where one is
 * needed, is chosen before the scene loads. The helpers that tap wait with settle until requests
 * and loading have ended, so the request log and the widgets are ready to compare. The tests work
 * on the home scene's panel; the last one goes on to Land and PVE.
 */
#include "ScreenFixture.hpp"
#include "net/HttpTransport.hpp"
#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Input.hpp"
#include "engine/Text.hpp"
#include "screens/panels/InventoryDialogController.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/InventoryStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/WarriorStore.hpp"

#include <string>
#include <vector>

namespace ff::test {
namespace {

// Three stacks as the server lists them: seeds, an emptied stack, and a hat with no picture.
constexpr const char* kStacks = R"([
  {"id":11,"itemId":40,"quantity":4,"item":{"itemCode":"HAT_GIONG","itemName":"Sunwheat Seeds"}},
  {"id":12,"itemId":41,"quantity":0,"item":{"itemCode":"GEN2","itemName":"Second Egg"}},
  {"id":13,"itemId":42,"quantity":1,"item":{"itemCode":"MYSTERY_HAT","itemName":"Hat"}}])";

// The total is given apart from the stacks, so a list of three can claim 37 in all; a tab reading
// "37/50" then proves that the count comes from the total and not from the rows. page and pageSize
// are sent as strings, the total as a number.
std::string page(const std::string& stacks, int total) {
  return R"({"total":)" + std::to_string(total) + R"(,"page":"1","pageSize":"200","data":)" + stacks + "}";
}

// The detail of stack 11 with `item` as its item.
std::string detailWith(const std::string& item) {
  // The two ids have different uses in the requests checked below: opening, transferring and
  // equipping send the stack's id 11 as storageId, while a sale sends itemId 40.
  return R"({"id":11,"itemId":40,"quantity":4,"purchasemoney":2.5,"saleMoney":1,"item":)" + item + "}";
}

// The rank request uses the id, 7; the worn items, equip and rename requests use uniqueNumber,
// "1234".
constexpr const char* kMain =
    R"({"id":7,"uniqueNumber":"1234","heroName":"Rowan","heroType":"Jez","attack":21,"speed":16,"defend":17})";

// The panel's name in the home scene. Land and PVE name theirs "inventoryDialog", so path() and
// the helpers built on it fit the home scene.
constexpr const char* kPanel = "InventoryDialog";
// What a refused call (code 400) shows.
constexpr const char* kRefused = "The request was not accepted. Please check what you entered.";

class InventoryDialogTest : public ScreenFixture {
 protected:
  // The tests read the recorded requests by position and compare the latest one, so they depend on
  // the order in which the server takes them.
  InventoryDialogTest() : ScreenFixture(LoopbackServer::Serving::InOrder) {}

  void SetUp() override {
    ScreenFixture::SetUp();
    route("storage", page(kStacks, 37));
  }

  // The loading screen's preload: the list the panel shows when it opens.
  void preload() {
    InventoryStore& inventory = store<InventoryStore>();
    auto query = std::make_shared<FilterAndSortInventory>();
    query->sort = "Price Low to High";
    inventory.getInventory(query, true);
    ASSERT_TRUE(frameUntil([&] { return inventory.State.Success.peek() == true && !inventory.State.Loading.peek(); }));
  }
  // Chooses the record from the roster the store has just read, not a copy built here, which keeps
  // roster and main warrior in step. The argument is a single warrior's JSON object; the brackets
  // make it a list of one, which is why at(0) is valid.
  void takeMain(const std::string& warrior = kMain) {
    route("character/user", "[" + warrior + "]");
    WarriorStore& warriors = store<WarriorStore>();
    warriors.getWarrior(true);
    ASSERT_TRUE(frameUntil([&] { return warriors.State.Success.peek() == true && !warriors.State.Loading.peek(); }));
    store<CharacterMainStore>().chooseMain(warriors.State.ListWarrior.peek()->at(0));
  }
  // Not part of SetUp, so a test can choose a main warrior or set routes before the scene's
  // reactions first run.
  void loadHome() { ASSERT_TRUE(engine_->scenes().loadNow("HomeScene")); }
  void openInventory() {
    ASSERT_EQ(run("tap MenuButton"), R"({"ok":true})");
    ASSERT_EQ(run("tap InventoryButton"), R"({"ok":true})");
    ASSERT_TRUE(frameUntil([&] { return visible(kPanel); }));
    settle();
  }
  // Every request answered and taken in.
  void settle() { ASSERT_TRUE(frameUntil([&] { return idle(); })) << "requests in flight"; }
  // Nothing on the wire, no new request over a few frames and nothing loading. A request the client
  // started may not have reached the server yet on a loaded machine, so the client's own list counts.
  bool idle() {
    // Each call runs three frames itself, so frameUntil makes progress through it. If the server
    // had 4 requests before those frames and 5 after, the check fails and the next call starts
    // again from 5.
    const std::size_t before = server_.requests().size();
    run("frames 3");
    return store<HttpTransport>().requestsInFlight() == 0 && server_.requests().size() == before &&
           !visible(path("loading"));
  }
  static std::string path(const std::string& rest) { return std::string(kPanel) + "/" + rest; }
  // Rows that are switched off are skipped. The pointers belong to the scene, so take the list
  // again after a step that may rebuild it.
  std::vector<engine::GameObject*> rows() {
    engine::GameObject& parent = object(path("gameParent"));
    std::vector<engine::GameObject*> out;
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
      if (parent.child(i).activeInHierarchy()) out.push_back(&parent.child(i));
    }
    return out;
  }
  // Counts the hidden rows too, which is how an emptied stack is told from a missing one.
  std::size_t allRows() { return object(path("gameParent")).childCount(); }
  std::string text(const std::string& p) { return object(p).getComponent<engine::Text>()->text(); }
  std::string sprite(const std::string& p) { return object(p).getComponent<engine::Image>()->sprite(); }
  std::string tabText() { return text(path("buttonPlayer/Label")); }
  // Fails with the path when the driver refuses the tap, and otherwise settles, so what follows
  // sees the answers and not the loading state.
  void tap(const std::string& p) {
    ASSERT_EQ(run("tap " + p), R"({"ok":true})") << p;
    settle();
  }
  // Opens the detail of the first row, answered with `item`.
  void openDetail(const std::string& item) {
    // The route is set before the tap, because the tap sends the detail request. The first shown
    // row is stack 11, the id that detailWith also carries. at(0) throws when no row is shown.
    route("storage/detail", detailWith(item));
    engine_->input().tap(*rows().at(0));
    settle();
    ASSERT_TRUE(visible(path("gameDetail")));
  }
  // Compares the target without its query string, so "storage" matches /api/storage?page=1 but not
  // /api/storage/detail?storageId=12. With no '?' find gives npos and substr keeps the whole
  // target. The result holds copies in the order of the log.
  std::vector<RecordedRequest> requestsTo(const std::string& p) {
    std::vector<RecordedRequest> out;
    for (const auto& request : server_.requests()) {
      const std::string target = request.target.substr(0, request.target.find('?'));
      if (target == "/api/" + p) out.push_back(request);
    }
    return out;
  }

};

TEST_F(InventoryDialogTest, RowsFollowTheAnswerWithEmptiedStacksHiddenAndTheTabCountsTheTotal) {
  loadHome();
  preload();
  openInventory();
  // The panel asks for no list of its own when it opens.
  EXPECT_EQ(requestsTo("storage").size(), 1u);
  // The stack with quantity 0 still gets a row, switched off: three rows exist and two show.
  ASSERT_EQ(allRows(), 3u);
  const auto shown = rows();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->name(), "InventoryItem");
  EXPECT_EQ(shown[0]->child(1).getComponent<engine::Text>()->text(), "4");
  EXPECT_EQ(shown[0]->child(0).getComponent<engine::Image>()->sprite(), "Sprites/seed");
  EXPECT_EQ(shown[1]->child(1).getComponent<engine::Text>()->text(), "1");
  EXPECT_EQ(shown[1]->child(0).getComponent<engine::Image>()->sprite(), "Sprites/Shop/Item_Unknown");
  EXPECT_EQ(tabText(), "37/50");
  EXPECT_FALSE(visible(path("Inventory_BG/itemPlayer")));
  EXPECT_FALSE(visible(path("Inventory_BG/itemBadge")));

  // The hidden row still holds its own stack.
  route("storage/detail", detailWith(R"({"itemCode":"GEN2","itemName":"Second Egg"})"));
  // A hidden row cannot be tapped, so its button is invoked directly. storageId=12 in the request
  // shows that hiding a row does not shift the stacks against the rows.
  object(path("gameParent")).child(1).getComponent<engine::Button>()->invoke();
  settle();
  ASSERT_EQ(requestsTo("storage/detail").size(), 1u);
  EXPECT_EQ(requestsTo("storage/detail")[0].target, "/api/storage/detail?storageId=12");
}

TEST_F(InventoryDialogTest, AnEmptyAnswerKeepsTheRowsAndTheCountAndEachSortEntrySendsItsOwnSort) {
  loadHome();
  preload();
  openInventory();
  // From here the server answers with no stacks and a total of 0, so the rows and "37/50" seen
  // after the loop are those of the preload.
  route("storage", page("[]", 0));
  const std::vector<std::pair<int, std::string>> sorts = {
      {2, "sortField=ITEM_NAME&sortType=ASC"},        {5, "sortField=SUMMON_RATE&sortType=DESC"},
      {6, "sortField=SALE_MONEY&sortType=ASC"},       {7, "sortField=SALE_MONEY&sortType=DESC"},
  };
  for (const auto& [index, query] : sorts) {
    ASSERT_EQ(run("select " + path("Inventory_BG/dropdown") + " " + std::to_string(index)), R"({"ok":true})");
    settle();
    EXPECT_EQ(requestsTo("storage").back().target, "/api/storage?page=1&pageSize=200&" + query);
  }
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_EQ(tabText(), "37/50");

  // A search sends the typed keyword with the sort chosen last.
  ASSERT_EQ(run("type " + path("Inventory_BG/search/InputField") + " hat"), R"({"ok":true})");
  tap(path("Inventory_BG/search/Icon_Search_Inventory"));
  EXPECT_EQ(requestsTo("storage").back().target,
            "/api/storage?page=1&pageSize=200&sortField=SALE_MONEY&sortType=DESC&keyword=hat");

  // The item tab on another entry: two requests, both with the first entry's sort and the keyword.
  const std::size_t before = requestsTo("storage").size();
  route("storage", page(kStacks, 37));
  tap(path("Inventory_BG/buttonPlayer"));
  const auto after = requestsTo("storage");
  ASSERT_EQ(after.size(), before + 2);
  for (std::size_t i = before; i < after.size(); ++i) {
    EXPECT_EQ(after[i].target, "/api/storage?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC&keyword=hat");
  }
  EXPECT_EQ(rows().size(), 2u);

  // The badge tab empties the list and asks for nothing.
  tap(path("Inventory_BG/buttonBadge"));
  EXPECT_EQ(rows().size(), 0u);
  EXPECT_EQ(requestsTo("storage").size(), after.size());
  // The chosen tab is the one without its disable overlay: after the badge tab is pressed, the
  // item tab has it.
  EXPECT_TRUE(visible(path("Inventory_BG/buttonPlayer/disablePlayer")));
  EXPECT_FALSE(visible(path("Inventory_BG/buttonBadge/disableBadge")));
}

TEST_F(InventoryDialogTest, TheDetailOffersTheActionOfItsItemKind) {
  takeMain();
  loadHome();
  preload();
  openInventory();
  route("storage/open-egg-gen-2", R"({"heroId":3,"heroName":"Hatchling"})");
  route("storage/open-money-bag-mint", R"({"zkGift":12})");
  route("character-item/equip-item", R"({"id":1})");
  // One item and what its detail must offer. label, method, call and body count only when shown is
  // true; sellX is the sell button's place, 70 beside an action and 0 when it stands alone.
  struct Case {
    const char* item;
    bool shown;
    const char* label;
    float sellX;
    const char* method;
    const char* call;  // what a press sends, "" for nothing
    const char* body;
  };
  // The item code is compared with its case: "TUI_TIEN" opens, while "tui_tien" is an ordinary
  // item and, with four bonuses of 0, has no action. A null bonus is not 0: "HAT" with baseHp null
  // can be equipped, as can "SWORD" with baseAttack 5.
  const std::vector<Case> cases = {
      {R"({"itemCode":"GEN2"})", true, "Open", 70, "POST", "storage/open-egg-gen-2", R"({"storageId":11})"},
      {R"({"itemCode":"GEN1_EGG"})", true, "Transfer", 70, "PUT", "storage/transfer-gen1", R"({"storageId":11})"},
      {R"({"itemCode":"TUI_TIEN"})", true, "Open", 70, "POST", "storage/open-money-bag-mint", R"({"storageId":11})"},
      {R"({"itemCode":"tui_tien","baseAttack":0,"baseDefend":0,"baseHp":0,"baseSpeed":0})", false, nullptr, 0, "", "", ""},
      {R"({"itemCode":"HAT","baseAttack":0,"baseDefend":0,"baseHp":null,"baseSpeed":0})", true, "Equip", 70, "POST",
       "character-item/equip-item", R"({"uniqueNumber":"1234","storageId":11})"},
      {R"({"itemCode":"SWORD","baseAttack":5,"baseDefend":0,"baseHp":0,"baseSpeed":0})", true, "Equip", 70, "POST",
       "character-item/equip-item", R"({"uniqueNumber":"1234","storageId":11})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    openDetail(c.item);
    engine::GameObject& action = object(path("Inventory_BG/gameDetail/Actions/Button_equip"));
    EXPECT_EQ(action.activeSelf(), c.shown);
    EXPECT_EQ(object(path("Inventory_BG/gameDetail/Actions/Button_Sell")).transform().position.x, c.sellX);
    if (!c.shown) continue;
    EXPECT_EQ(action.child(0).getComponent<engine::Text>()->text(), c.label);
    // The detail is filled again for each case, so a count of 1 shows that the former case's
    // listener was removed and not added to.
    EXPECT_EQ(action.getComponent<engine::Button>()->listenerCount(), 1u);
    const std::size_t before = server_.requests().size();
    engine_->input().tap(action);
    settle();
    const auto sent = requestsTo(c.call);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().method, c.method);
    EXPECT_EQ(sent.back().body, c.body);
    // Both equip cases send the same method and body, so the last matching request could be the
    // earlier case's; the grown total shows that this press sent something.
    EXPECT_GT(server_.requests().size(), before);
    if (std::string(c.call) == "storage/open-egg-gen-2") {
      // A hatched egg closes the inventory on every screen.
      EXPECT_FALSE(visible(kPanel));
      EXPECT_FALSE(store<HomeDialogStore>().State().IsShowInventoryDialog.peek());
      openInventory();
    }
  }
}

TEST_F(InventoryDialogTest, TheDetailShowsPricesBonusesAndDescriptionAndAMissingBonusAsNothing) {
  takeMain();
  loadHome();
  preload();
  openInventory();
  openDetail(R"({"itemCode":"HAT_GIONG","itemName":"Sunwheat Seeds","description":"Grows fast",
                 "baseAttack":1.5,"baseSpeed":null,"baseDefend":0,"baseHp":10})");
  EXPECT_EQ(text(path("Inventory_BG/gameDetail/Bar_Inventory_Item_Detail/Item_Name")), "Sunwheat Seeds");
  EXPECT_EQ(text(path("Inventory_BG/gameDetail/itemPrice")), "2.5 (Buy)");
  EXPECT_EQ(text(path("Inventory_BG/gameDetail/itemPriceSell")), "1 (Sell)");
  EXPECT_EQ(text(path("Inventory_BG/gameDetail/Attack/Item_Attack")), "<color=green>+1.5</color>");
  // A null bonus leaves nothing after the plus sign, while a bonus of 0 is written as "+0".
  EXPECT_EQ(text(path("Inventory_BG/gameDetail/Speed/Item_Speed")), "<color=green>+</color>");
  EXPECT_EQ(text(path("Inventory_BG/gameDetail/Defend/Item_Defend")), "<color=green>+0</color>");
  EXPECT_EQ(text(path("Inventory_BG/gameDetail/Hp/Item_HP")), "<color=green>+10</color>");
  EXPECT_EQ(text(path("Inventory_BG/gameDetail/Note")), "Grows fast");
  EXPECT_EQ(sprite(path("Inventory_BG/gameDetail/itemInventory")), "Sprites/seed");
  // Closing the panel closes its detail with it, on all three screens.
  tap(path("Inventory_BG/close"));
  EXPECT_FALSE(store<HomeDialogStore>().State().IsShowInventoryDialog.peek());
  EXPECT_FALSE(store<LandDialogStore>().State().IsShowInventoryDialogLand.peek());
  EXPECT_FALSE(store<PVEDialogStore>().State().IsShowInventoryDialogPVE.peek());
  openInventory();
  EXPECT_FALSE(visible(path("gameDetail")));
}

TEST_F(InventoryDialogTest, SellingTakesAQuantityAndAConfirmationThenReloadsTheListAndClosesTheDetail) {
  takeMain();
  loadHome();
  preload();
  openInventory();
  openDetail(R"({"itemCode":"HAT_GIONG","itemName":"Sunwheat Seeds"})");
  tap(path("Inventory_BG/gameDetail/Actions/Button_Sell"));
  ASSERT_TRUE(visible(path("purchaseShop")));
  EXPECT_EQ(text(path("purchaseShop/value")), "1");
  tap(path("purchaseShop/buttonMinus"));
  EXPECT_EQ(text(path("purchaseShop/value")), "1");
  // No upper bound, but the largest whole number stays as it is.
  object(path("purchaseShop/value")).getComponent<engine::Text>()->setText("2147483647");
  tap(path("purchaseShop/buttonPlus"));
  EXPECT_EQ(text(path("purchaseShop/value")), "2147483647");
  // Back to 1, then three up and one down: 1 + 3 - 1 = 3, the quantity the sale must send.
  object(path("purchaseShop/value")).getComponent<engine::Text>()->setText("1");
  tap(path("purchaseShop/buttonPlus"));
  tap(path("purchaseShop/buttonPlus"));
  tap(path("purchaseShop/buttonPlus"));
  tap(path("purchaseShop/buttonMinus"));
  EXPECT_EQ(text(path("purchaseShop/value")), "3");
  tap(path("purchaseShop/buttonOk"));
  EXPECT_FALSE(visible(path("purchaseShop")));
  ASSERT_TRUE(visible(path("confirmPurchaseShop")));

  // A failed sale keeps the detail open and shows the server's message.
  routeFailure("shop/sell", "Not enough items");  // shown by its code's translation
  const std::size_t lists = requestsTo("storage").size();
  tap(path("confirmPurchaseShop/buttonConfirm"));
  EXPECT_FALSE(visible(path("confirmPurchaseShop")));
  ASSERT_EQ(requestsTo("shop/sell").size(), 1u);
  EXPECT_EQ(requestsTo("shop/sell")[0].body, R"({"itemId":40,"quantity":3})");
  EXPECT_TRUE(visible(path("gameDetail")));
  ASSERT_TRUE(visible(path("dialogError")));
  EXPECT_EQ(text(path("dialogError/Error_Dialog_BG/Content")), kRefused);
  EXPECT_EQ(requestsTo("storage").size(), lists);
  tap(path("dialogError/Error_Dialog_BG/buttonOk"));

  route("shop/sell", "null");
  tap(path("Inventory_BG/gameDetail/Actions/Button_Sell"));
  tap(path("purchaseShop/buttonOk"));
  tap(path("confirmPurchaseShop/buttonConfirm"));
  ASSERT_EQ(requestsTo("shop/sell").size(), 2u);
  // The quantity starts at 1 for a new sale; the 3 chosen before is not kept.
  EXPECT_EQ(requestsTo("shop/sell")[1].body, R"({"itemId":40,"quantity":1})");
  EXPECT_FALSE(visible(path("gameDetail")));
  ASSERT_EQ(requestsTo("storage").size(), lists + 1);
  EXPECT_EQ(requestsTo("storage").back().target, "/api/storage?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC");
}

TEST_F(InventoryDialogTest, WithoutAMainWarriorTheNoticeShowsAndEquipSendsNothing) {
  loadHome();
  preload();
  openInventory();
  EXPECT_FALSE(visible(path("Inventory_BG/characterInfo")));
  EXPECT_TRUE(visible(path("Inventory_BG/textNoWarrior")));
  EXPECT_TRUE(requestsTo("character-item/all-item").empty());
  EXPECT_TRUE(requestsTo("character/rank/detail").empty());
  // A bonus of 5 makes this item one to equip, so the button is there to press and it is the
  // missing warrior that stops the request.
  openDetail(R"({"itemCode":"SWORD","baseAttack":5})");
  const std::size_t before = server_.requests().size();
  tap(path("Inventory_BG/gameDetail/Actions/Button_equip"));
  EXPECT_EQ(server_.requests().size(), before);
  EXPECT_TRUE(requestsTo("character-item/equip-item").empty());
}

TEST_F(InventoryDialogTest, TheMainWarriorShowsItsRankCountAndWornItemsAndASuccessfulEquipReloadsThem) {
  takeMain();
  // The profile says 3 warriors while the roster holds one, so "3 Characters" below can come from
  // the profile alone.
  route("profile/detail", R"({"characterNumber":3})");
  store<ProfileStore>().getProfile();
  route("character/rank/detail", R"({"rank":5})");
  route("character-item/all-item", "[]");
  loadHome();
  ASSERT_TRUE(frameUntil([&] { return store<ProfileStore>().State.Profile.peek() != nullptr; }));
  preload();
  openInventory();
  EXPECT_EQ(text(path("Inventory_BG/characterInfo/characterName")), "Rowan");
  EXPECT_EQ(text(path("Inventory_BG/characterInfo/rankWarrior")), "Rank: #5");
  EXPECT_EQ(text(path("Inventory_BG/characterNumber")), "3 Characters");
  EXPECT_EQ(sprite(path("Inventory_BG/characterInfo/characterImage")), "Sprites/Frame_Legenary");
  ASSERT_FALSE(requestsTo("character-item/all-item").empty());
  EXPECT_EQ(requestsTo("character-item/all-item")[0].target, "/api/character-item/all-item?uniqueNumber=1234");
  EXPECT_EQ(requestsTo("character/rank/detail")[0].target, "/api/character/rank/detail?characterId=7");
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_TRUE(visible(path("Inventory_BG/characterInfo/Slots/Slot" + std::to_string(slot) + "/Clock")));
  }

  route("character-item/equip-item", R"({"id":1})");
  // Routed after the panel has taken the empty answer, so the slots can fill only through the
  // reload that the equip sets off.
  route("character-item/all-item", R"([{"item_item_code":"HAT_GIONG"},{"item_item_code":"GEN2"},
                                       {"item_item_code":"UNKNOWN"}])");
  openDetail(R"({"itemCode":"SWORD","baseAttack":5})");
  const std::size_t lists = requestsTo("storage").size();
  const std::size_t slots = requestsTo("character-item/all-item").size();
  tap(path("Inventory_BG/gameDetail/Actions/Button_equip"));
  EXPECT_EQ(requestsTo("character-item/equip-item").size(), 1u);
  EXPECT_EQ(requestsTo("character-item/all-item").size(), slots + 1);
  EXPECT_EQ(requestsTo("storage").size(), lists + 1);
  EXPECT_FALSE(visible(path("gameDetail")));
  // In the order of the answer. The code with no picture still fills its slot, with the
  // unknown-item sprite.
  const std::vector<std::string> pictures = {"Sprites/seed", "Sprites/GEN2", "Sprites/Shop/Item_Unknown"};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string slot = path("Inventory_BG/characterInfo/Slots/Slot" + std::to_string(i + 1));
    SCOPED_TRACE(slot);
    // Three items for four slots: i = 0 to 2 are Slot1 to Slot3 and show a picture, while Slot4
    // keeps its clock. pictures has three entries, so it is read only for those.
    EXPECT_EQ(visible(slot + "/Item_Char"), i < 3);
    EXPECT_EQ(visible(slot + "/Clock"), i >= 3);
    if (i < 3) {
      EXPECT_EQ(sprite(slot + "/Item_Char"), pictures[i]);
    }
  }
}

TEST_F(InventoryDialogTest, AMoneyBagAndATransferCongratulateAndAFailedEquipShowsItsMessage) {
  takeMain();
  loadHome();
  preload();
  openInventory();
  route("storage/open-money-bag-mint", R"({"zkGift":12})");
  openDetail(R"({"itemCode":"TUI_TIEN"})");
  tap(path("Inventory_BG/gameDetail/Actions/Button_equip"));
  EXPECT_FALSE(visible(path("gameDetail")));
  ASSERT_TRUE(visible(path("successDialog")));
  EXPECT_EQ(text(path("successDialog/Success_Dialog_BG/Content")), "Congratulations!\nYou got 12 ZK Token");
  // The same dialog serves the transfer below, so it is closed here to make sure the next check
  // sees a new one.
  tap(path("successDialog/Success_Dialog_BG/buttonOk"));

  route("storage/transfer-gen1", "null");
  openDetail(R"({"itemCode":"GEN1_EGG"})");
  tap(path("Inventory_BG/gameDetail/Actions/Button_equip"));
  EXPECT_FALSE(visible(path("gameDetail")));
  ASSERT_TRUE(visible(path("successDialog")));
  EXPECT_EQ(text(path("successDialog/Success_Dialog_BG/Content")), "Congratulations!\nTransfer to market successfully!");
  tap(path("successDialog/Success_Dialog_BG/buttonOk"));

  routeFailure("character-item/equip-item", "Already worn");
  openDetail(R"({"itemCode":"SWORD","baseAttack":5})");
  tap(path("Inventory_BG/gameDetail/Actions/Button_equip"));
  EXPECT_TRUE(visible(path("gameDetail")));
  ASSERT_TRUE(visible(path("dialogError")));
  // The dialog shows the text for the refusal's code, so the server's "Already worn" does not
  // appear.
  EXPECT_EQ(text(path("dialogError/Error_Dialog_BG/Content")), kRefused);
  // The message is emptied once it has been shown, so it is not there to raise the dialog again.
  EXPECT_EQ(store<WarriorStore>().EquipItemWarriorState.Message.peek(), "");
}

TEST_F(InventoryDialogTest, ReopeningThePanelAndPressingUpdateOnceSendsOneRenameForTheWarriorShown) {
  takeMain();
  route("character/name-update", R"({"id":7,"uniqueNumber":"1234","heroName":"Rowena","heroType":"Jez"})");
  loadHome();
  preload();
  // Opens and closes the panel three times before the real visit. If opening added a listener
  // without removing the former one, a single press of Update would now send several renames.
  for (int i = 0; i < 3; ++i) {
    openInventory();
    tap(path("Inventory_BG/close"));
  }
  openInventory();
  tap(path("Inventory_BG/characterInfo/buttonChangeNameCharacter"));
  ASSERT_TRUE(visible("dialogChangeNameCharacter"));
  EXPECT_EQ(run("type dialogChangeNameCharacter/Change_Name_Character_BG/InputFieldCharacter Rowena"), R"({"ok":true})");
  tap("dialogChangeNameCharacter/Change_Name_Character_BG/Update");
  const auto renames = requestsTo("character/name-update");
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_EQ(renames[0].body, R"({"uniqueNumber":"1234","characterName":"Rowena"})");
  EXPECT_FALSE(visible("dialogChangeNameCharacter"));
  EXPECT_EQ(text(path("Inventory_BG/characterInfo/characterName")), "Rowena");
}

TEST_F(InventoryDialogTest, TheWarriorButtonClosesTheInventoryAndOpensTheWarriorPanel) {
  takeMain();
  loadHome();
  preload();
  openInventory();
  tap(path("Inventory_BG/characterInfo/buttonSelectWarrior"));
  EXPECT_FALSE(visible(kPanel));
  EXPECT_TRUE(visible("zendrikWarrior"));
  // The flags of PVE and Land follow although the home scene is the one loaded: the warrior panel
  // is marked open on both, and the inventory closed on Land.
  EXPECT_TRUE(store<PVEDialogStore>().State().IsShowCharacterDialogPVE.peek());
  EXPECT_TRUE(store<LandDialogStore>().State().IsShowCharacterDialogLand.peek());
  EXPECT_FALSE(store<LandDialogStore>().State().IsShowInventoryDialogLand.peek());
}

TEST_F(InventoryDialogTest, TheLandAndArenaScreensCarryTheSamePanelAndAnEggHatchedEarlierLeavesItOpen) {
  takeMain();
  // An egg hatched from the home screen's inventory closed that one; it closes no later one.
  loadHome();
  preload();
  openInventory();
  route("storage/open-egg-gen-2", R"({"heroId":3,"heroName":"Hatchling"})");
  openDetail(R"({"itemCode":"GEN2"})");
  tap(path("Inventory_BG/gameDetail/Actions/Button_equip"));
  ASSERT_FALSE(visible(kPanel));
  for (const char* scene : {"Land", "PVE"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine_->scenes().loadNow(scene));
    run("frames 2");
    if (std::string(scene) == "Land") {
      store<LandDialogStore>().ShowInventoryLand();
    } else {
      store<PVEDialogStore>().ShowInventoryPVE();
    }
    ASSERT_TRUE(frameUntil([&] { return visible("inventoryDialog"); }));
    // Another list answer and two more frames give anything left from the hatch a chance to act;
    // the panel must still be open after them.
    preload();
    run("frames 2");
    EXPECT_TRUE(visible("inventoryDialog"));
    EXPECT_EQ(object("inventoryDialog/gameParent").childCount(), 3u);
    EXPECT_EQ(text("inventoryDialog/Inventory_BG/characterInfo/characterName"), "Rowan");
    // run is used and not tap, whose settle looks at the home scene's panel under kPanel.
    ASSERT_EQ(run("tap inventoryDialog/Inventory_BG/close"), R"({"ok":true})");
    run("frames 2");
    EXPECT_FALSE(visible("inventoryDialog"));
  }
}

}  // namespace
}  // namespace ff::test
