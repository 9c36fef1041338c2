#include "ScreenFixture.hpp"
#include "engine/Button.hpp"
#include "engine/Dropdown.hpp"
#include "engine/Image.hpp"
#include "engine/Input.hpp"
#include "engine/InputField.hpp"
#include "engine/Text.hpp"
#include "log/Log.hpp"
#include "screens/panels/ShopDialogController.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/WalletStore.hpp"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace ff::test {
namespace {

// Three products as the server lists them: a new one, one on the wish list, and one whose
// favourite flag is neither 0 nor 1 and whose item code has no picture.
constexpr const char* kProducts = R"([
  {"id":4,"itemId":40,"itemCode":"HAT_GIONG","itemName":"Sunwheat Seeds","purchaseMoney":2.5,"saleMoney":1,
   "isFavorite":0,"itemNew":1},
  {"id":5,"itemId":50,"itemCode":"GEN2","itemName":"Second Egg","purchaseMoney":150,"saleMoney":60,
   "isFavorite":1,"itemNew":0},
  {"id":6,"itemId":60,"itemCode":"MYSTERY","itemName":"Mystery","purchaseMoney":1234.5,"saleMoney":0.1,
   "isFavorite":2,"itemNew":0}])";

std::string page(const std::string& products) {
  return R"({"total":3,"page":"1","pageSize":"200","data":)" + products + "}";
}

constexpr const char* kDefaultQuery = "?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC";

class ShopDialogTest : public ScreenFixture {
 protected:
  ShopDialogTest() : ScreenFixture(LoopbackServer::Serving::InOrder) {}

  void SetUp() override {
    ScreenFixture::SetUp();
    route("shop/search", page(kProducts));
    ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  }

  // Opens the shop from the option menu and waits for its list.
  void openShop(std::size_t rowsExpected = 3) {
    ASSERT_EQ(run("tap MenuButton"), R"({"ok":true})");
    ASSERT_EQ(run("tap ShopButton"), R"({"ok":true})");
    ASSERT_TRUE(frameUntil([&] { return visible("ShopDialog"); }));
    waitForRows(rowsExpected);
  }
  void waitForRows(std::size_t n) {
    ASSERT_TRUE(frameUntil([&] { return settled() && rows().size() == n; })) << rows().size() << " rows";
  }
  // No list request in flight and its outcome taken in.
  bool settled() {
    const ShopState& list = store<ShopStore>().State;
    return !list.Loading.get() && !list.Success.get().has_value();
  }
  // The rows: the visible direct children of the panel's gameParent, in order.
  std::vector<engine::GameObject*> rows() {
    engine::GameObject& parent = object("ShopDialog/gameParent");
    std::vector<engine::GameObject*> out;
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
      if (parent.child(i).activeInHierarchy()) out.push_back(&parent.child(i));
    }
    return out;
  }
  static std::string textIn(engine::GameObject& root, const std::string& name) {
    return root.require(name, name).getComponent<engine::Text>()->text();
  }
  static std::string spriteIn(engine::GameObject& root, const std::string& name) {
    return root.require(name, name).getComponent<engine::Image>()->sprite();
  }
  void tapIn(engine::GameObject& root, const std::string& name) {
    engine_->input().tap(root.require(name, name));
    run("frames 1");
  }
  std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text(); }
  ShopDialogController& panel() { return *object("ShopDialog").getComponent<ShopDialogController>(); }
  // Whether a tab shows its selected look (its second child, the unselected look, hidden).
  bool selected(const std::string& tab) { return !object("ShopDialog/" + tab).child(1).activeSelf(); }

  // The queries of the list requests, in the order they arrived.
  std::vector<std::string> searches() {
    std::vector<std::string> out;
    const std::string prefix = "/api/shop/search";
    for (const auto& request : server_.requests()) {
      if (request.target.rfind(prefix, 0) == 0) out.push_back(request.target.substr(prefix.size()));
    }
    return out;
  }
  std::vector<std::string> searchesSince(std::size_t first) {
    std::vector<std::string> all = searches();
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())));
    return all;
  }
  // The requests to `path` (with its query), in order.
  std::vector<RecordedRequest> requestsTo(const std::string& path) {
    std::vector<RecordedRequest> out;
    for (const auto& request : server_.requests()) {
      if (request.target == "/api/" + path) out.push_back(request);
    }
    return out;
  }
  void waitForRequests(const std::string& path, std::size_t n) {
    ASSERT_TRUE(frameUntil([&] { return requestsTo(path).size() >= n; })) << path;
  }
};

TEST_F(ShopDialogTest, RowsShowTheirProductsInTheServersOrder) {
  route("wallet/detail", R"({"balance":2497.5})");
  openShop();
  EXPECT_EQ(searches(), std::vector<std::string>{kDefaultQuery});
  struct Row {
    const char* name;
    const char* buy;
    const char* sell;
    bool isNew;
    const char* logo;
    const char* star;
  };
  const std::vector<Row> expected = {
      {"Sunwheat Seeds", "2.5", "1", true, "Sprites/seed", "Sprites/Icon_Star_Disable"},
      {"Second Egg", "150", "60", false, "Sprites/GEN2", "Sprites/Icon_Star_Active"},
      {"Mystery", "1234.5", "0.1", false, "Sprites/Shop/Item_Unknown", "Sprites/Icon_Star_Disable"},
  };
  const auto shown = rows();
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Row& row = expected[i];
    EXPECT_EQ(textIn(*shown[i], "Name"), row.name);
    EXPECT_EQ(textIn(*shown[i], "Coin_Buy_Value"), row.buy);
    EXPECT_EQ(textIn(*shown[i], "Coin_Sell_Value"), row.sell);
    EXPECT_EQ(shown[i]->require("Button_New", "").activeInHierarchy(), row.isNew) << row.name;
    EXPECT_EQ(spriteIn(*shown[i], "Logo"), row.logo);
    EXPECT_EQ(spriteIn(*shown[i], "Star"), row.star) << row.name;
  }
  EXPECT_FALSE(visible("ShopDialog/gameObjectOrigin"));  // the template stays hidden
  // The panel shows the balance it finds; it never asks for the wallet itself.
  EXPECT_TRUE(requestsTo("wallet/detail").empty());
  store<WalletStore>().getWallet(false);
  ASSERT_TRUE(frameUntil([&] { return text("ShopDialog/coinNumber") == "2497.5"; }));
}

TEST_F(ShopDialogTest, OpeningTwiceSendsAFreshDefaultQueryEachTimeWhileTheTabLooksStay) {
  openShop();
  EXPECT_TRUE(selected("buttonAll"));
  EXPECT_FALSE(selected("buttonWishList"));
  EXPECT_TRUE(selected("buttonGeneral"));
  const Ref<FilterAndSortShop> first = panel().filterAndSortShop();

  // The wish list, a group, a search text and another sort: each sends the query as it is then.
  ASSERT_EQ(run("tap ShopDialog/buttonWishList"), R"({"ok":true})");
  waitForRows(3);
  ASSERT_EQ(run("tap ShopDialog/buttonBag"), R"({"ok":true})");
  waitForRows(3);
  ASSERT_EQ(run("type ShopDialog/search/InputField \"red hat\""), R"({"ok":true})");
  ASSERT_EQ(run("tap ShopDialog/Icon_Search"), R"({"ok":true})");
  waitForRows(3);
  ASSERT_EQ(run("select ShopDialog/dropdown 3"), R"({"ok":true})");
  waitForRows(3);
  EXPECT_EQ(searches(), (std::vector<std::string>{
                            kDefaultQuery,
                            kDefaultQuery + std::string("&keyword=&isFavorite=1"),
                            kDefaultQuery + std::string("&shopGroup=BAG&keyword=&isFavorite=1"),
                            kDefaultQuery + std::string("&shopGroup=BAG&keyword=red+hat&isFavorite=1"),
                            "?page=1&pageSize=200&sortField=ITEM_NAME&sortType=DESC&shopGroup=BAG&keyword=red+hat"
                            "&isFavorite=1",
                        }));

  ASSERT_EQ(run("tap ShopDialog/close"), R"({"ok":true})");
  ASSERT_FALSE(visible("ShopDialog"));
  const std::size_t before = searches().size();
  openShop();
  // The dropdown, left on another entry, goes back to the first and sends its own request; then
  // the opening sends one. Both are the default query, with no group, keyword or wish list.
  EXPECT_EQ(searchesSince(before), (std::vector<std::string>{kDefaultQuery, kDefaultQuery}));
  EXPECT_NE(panel().filterAndSortShop(), first);
  EXPECT_EQ(store<ShopStore>().CurrentFilterAndSortShop, panel().filterAndSortShop());
  EXPECT_EQ(object("ShopDialog/dropdown").getComponent<engine::Dropdown>()->value(), 0);
  EXPECT_EQ(object("ShopDialog/search/InputField").getComponent<engine::InputField>()->text(), "");
  // The tabs still show the last choice.
  EXPECT_TRUE(selected("buttonWishList"));
  EXPECT_FALSE(selected("buttonAll"));
  EXPECT_TRUE(selected("buttonBag"));
  EXPECT_FALSE(selected("buttonGeneral"));
}

TEST_F(ShopDialogTest, EachGroupTabSendsItsGroupAndTheSearchTextAndSelectsItselfAlone) {
  openShop();
  const std::vector<std::pair<std::string, std::string>> tabs = {
      {"buttonBag", "&shopGroup=BAG"},       {"buttonEnergy", "&shopGroup=ENERGY"},
      {"buttonBook", "&shopGroup=BOOK"},     {"buttonEgg", "&shopGroup=EGG"},
      {"buttonGemStone", "&shopGroup=GEM_STONE"}, {"buttonWarrior", "&shopGroup=WARRIOR"},
      {"buttonGeneral", ""},
  };
  ASSERT_EQ(run("type ShopDialog/search/InputField gem"), R"({"ok":true})");
  for (const auto& [tab, group] : tabs) {
    // A click, at once and without a frame: the rows go before any answer can come.
    object("ShopDialog/" + tab).getComponent<engine::Button>()->invoke();
    EXPECT_TRUE(rows().empty()) << tab << ": the rows go at once";
    waitForRows(3);
    EXPECT_EQ(searches().back(), kDefaultQuery + group + "&keyword=gem") << tab;
    for (const auto& [other, unused] : tabs) EXPECT_EQ(selected(other), other == tab) << tab << " " << other;
    EXPECT_TRUE(selected("buttonAll")) << tab;
  }
}

// Back to all products with the dropdown on another entry: the dropdown's own request (sorted by
// its first entry) and then one in the server's order; the answer that comes last is shown.
TEST_F(ShopDialogTest, AllProductsWithTheDropdownOnAnotherEntrySendsTwoRequestsAndShowsTheLastAnswer) {
  openShop();
  ASSERT_EQ(run("select ShopDialog/dropdown 2"), R"({"ok":true})");
  waitForRows(3);
  ASSERT_EQ(run("type ShopDialog/search/InputField egg"), R"({"ok":true})");
  // A sorted list answers a sorted request and another list the server's own order; the server
  // answers one request at a time, in the order they were sent.
  server_.answer([](const httplib::Request& request, httplib::Response& response) {
    const bool sorted = request.target.find("sortField") != std::string::npos;
    const std::string products = sorted ? R"([{"id":7,"itemId":70,"itemCode":"GEN1","itemName":"Sorted"}])"
                                        : R"([{"id":8,"itemId":80,"itemCode":"ZK","itemName":"Unsorted A"},
                                             {"id":9,"itemId":90,"itemCode":"BNB","itemName":"Unsorted B"}])";
    response.set_content(R"({"success":1,"code":0,"message":"","data":)" + page(products) + "}", "application/json");
  });
  const std::size_t before = searches().size();
  ASSERT_EQ(run("tap ShopDialog/buttonAll"), R"({"ok":true})");
  waitForRows(2);
  EXPECT_EQ(searchesSince(before), (std::vector<std::string>{kDefaultQuery, "?page=1&pageSize=200"}));
  EXPECT_EQ(textIn(*rows()[0], "Name"), "Unsorted A");
  EXPECT_EQ(textIn(*rows()[1], "Name"), "Unsorted B");
  // The dropdown shows its first entry, the search box is empty and all products are selected.
  EXPECT_EQ(object("ShopDialog/dropdown").getComponent<engine::Dropdown>()->value(), 0);
  EXPECT_EQ(object("ShopDialog/search/InputField").getComponent<engine::InputField>()->text(), "");
  EXPECT_TRUE(selected("buttonAll"));
  EXPECT_FALSE(selected("buttonWishList"));
}

TEST_F(ShopDialogTest, TheQuantityStartsAtOneNeverGoesBelowItAndIsSentWithTheChosenItem) {
  const std::string detail4 = R"({"id":4,"itemId":40,"itemCode":"HAT_GIONG","itemName":"Sunwheat Seeds",
      "purchaseMoney":2.5,"saleMoney":1,"itemData":{"baseAttack":3,"baseSpeed":0,"baseDefend":-2,"baseHp":12,
      "description":"Seeds for one plot."}})";
  const std::string detail5 = R"({"id":5,"itemId":50,"itemCode":"GEN2","itemName":"Second Egg","purchaseMoney":150,
      "saleMoney":60,"itemData":{"description":"Open it."}})";
  openShop();
  struct Case {
    std::size_t row;
    const char* button;  // the row's button
    const char* next;    // the purchase panel's button that goes on
    const char* hidden;  // the one it hides
    std::vector<const char*> steps;
    const char* quantity;
    const char* path;
    std::string body;
    std::string detail;
  };
  const std::vector<Case> cases = {
      {0, "Button_Buy", "btnBuy", "btnSell", {"buttonMinute", "buttonPlus", "buttonPlus", "buttonPlus", "buttonMinute"},
       "3", "shop/buy", R"({"itemId":40,"quantity":3})", detail4},
      // After a purchase of three, the panel opens at one again; minus at one keeps one.
      {1, "Button_Sell", "btnSell", "btnBuy", {"buttonMinute", "buttonMinute"}, "1", "shop/sell",
       R"({"itemId":50,"quantity":1})", detail5},
  };
  for (const Case& c : cases) {
    route("shop/detail", c.detail);
    tapIn(*rows()[c.row], c.button);
    EXPECT_TRUE(visible("ShopDialog/purchaseShop")) << c.button;
    EXPECT_EQ(text("ShopDialog/value"), "1") << c.button;
    EXPECT_TRUE(visible("ShopDialog/" + std::string(c.next)));
    EXPECT_FALSE(visible("ShopDialog/" + std::string(c.hidden)));
    for (const char* step : c.steps) ASSERT_EQ(run(std::string("tap ShopDialog/") + step), R"({"ok":true})");
    EXPECT_EQ(text("ShopDialog/value"), c.quantity) << c.button;
    ASSERT_EQ(run(std::string("tap ShopDialog/") + c.next), R"({"ok":true})");
    run("frames 1");
    EXPECT_FALSE(visible("ShopDialog/purchaseShop"));
    EXPECT_TRUE(visible("ShopDialog/confirmPurchaseShop"));
    ASSERT_EQ(run("tap ShopDialog/buttonConfirm"), R"({"ok":true})");
    run("frames 1");
    EXPECT_FALSE(visible("ShopDialog/confirmPurchaseShop"));
    waitForRequests(c.path, 1);
    EXPECT_EQ(requestsTo(c.path).back().body, c.body);
  }
  // The detail is asked for by the row's id and fills the purchase panel.
  EXPECT_EQ(requestsTo("shop/detail?id=4").size(), 1u);
  ASSERT_TRUE(frameUntil([&] { return text("ShopDialog/nameItemDetailShop") == "Second Egg"; }));
  EXPECT_EQ(text("ShopDialog/priceItemDetailShop"), "150 (Buy)");
  EXPECT_EQ(text("ShopDialog/priceSellItemDetailShop"), "60 (Sell)");
  EXPECT_EQ(text("ShopDialog/descriptionItemDetailShop"), "Open it.");
  EXPECT_EQ(object("ShopDialog/iconItemDetailShop").getComponent<engine::Image>()->sprite(), "Sprites/GEN2");

  // Declining forgets the product and sends nothing.
  route("shop/detail", detail4);
  tapIn(*rows()[0], "Button_Buy");
  ASSERT_TRUE(frameUntil([&] { return text("ShopDialog/nameItemDetailShop") == "Sunwheat Seeds"; }));
  EXPECT_EQ(text("ShopDialog/attackItemDetailShop"), "<color=green>+3</color>");
  EXPECT_EQ(text("ShopDialog/speedItemDetailShop"), "<color=green>+0</color>");
  EXPECT_EQ(text("ShopDialog/defendItemDetailShop"), "<color=green>+-2</color>");
  EXPECT_EQ(text("ShopDialog/hpItemDetailShop"), "<color=green>+12</color>");
  run("tap ShopDialog/btnBuy");
  run("tap ShopDialog/buttonDescline");
  run("frames 3");
  EXPECT_FALSE(visible("ShopDialog/confirmPurchaseShop"));
  EXPECT_EQ(panel().productModel(), nullptr);
  EXPECT_EQ(requestsTo("shop/buy").size(), 1u);
}

TEST_F(ShopDialogTest, AFailedPurchaseShowsItsMessageInTheShopsErrorDialogOnce) {
  openShop();
  route("shop/detail", R"({"id":5,"itemId":50,"itemCode":"GEN2","itemName":"Second Egg"})");
  routeFailure("shop/buy", "Not enough coins");
  tapIn(*rows()[1], "Button_Buy");
  run("tap ShopDialog/btnBuy");
  run("tap ShopDialog/buttonConfirm");
  ASSERT_TRUE(frameUntil([&] { return visible("ShopDialog/dialogError"); }));
  EXPECT_EQ(text("ShopDialog/dialogError/Content"), "The request was not accepted. Please check what you entered.");
  EXPECT_EQ(store<ShopStore>().ShopBuyState.Message.get(), "");  // shown once, then emptied
  EXPECT_FALSE(visible("/HomeScreen/dialogError"));
  EXPECT_EQ(rows().size(), 3u);  // the panel is left as it was
}

TEST_F(ShopDialogTest, UnfavouritingInTheWishListRemovesTheRowAndInAllProductsOnlyTurnsTheStarOff) {
  for (const bool wishList : {false, true}) {
    SCOPED_TRACE(wishList ? "wish list" : "all products");
    store<HomeDialogStore>().HideShop();
    run("frames 1");
    openShop();
    if (wishList) {
      ASSERT_EQ(run("tap ShopDialog/buttonWishList"), R"({"ok":true})");
      waitForRows(3);
    } else {
      ASSERT_EQ(run("tap ShopDialog/buttonAll"), R"({"ok":true})");
      waitForRows(3);
    }
    const std::size_t sent = requestsTo("shop/favorite/remove?itemId=50").size();
    tapIn(*rows()[1], "Star");  // Second Egg, on the wish list
    waitForRequests("shop/favorite/remove?itemId=50", sent + 1);
    const ShopUnFavoriteState& state = store<ShopStore>().ShopUnFavoriteState;
    ASSERT_TRUE(frameUntil([&] { return !state.SuccessUnFavorite.get().has_value() && !state.Loading.get(); }));
    run("frames 1");
    EXPECT_EQ(state.ItemId.get(), -1);
    const ShopProductList& list = panel().productList();
    if (!wishList) {
      ASSERT_EQ(rows().size(), 3u);
      EXPECT_EQ(spriteIn(*rows()[1], "Star"), "Sprites/Icon_Star_Disable");
      EXPECT_EQ(list.products()[1]->isFavorite, 0);
      continue;
    }
    // The row goes, and the rows and products stay aligned: the next tap on the second row takes
    // the product now shown there.
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(textIn(*rows()[0], "Name"), "Sunwheat Seeds");
    EXPECT_EQ(textIn(*rows()[1], "Name"), "Mystery");
    ASSERT_EQ(list.products().size(), 2u);
    EXPECT_EQ(list.products()[1]->itemId, 60);
    tapIn(*rows()[1], "Star");
    waitForRequests("shop/favorite/remove?itemId=60", 1);
    ASSERT_TRUE(frameUntil([&] { return rows().size() == 1; }));
    EXPECT_EQ(textIn(*rows()[0], "Name"), "Sunwheat Seeds");
  }
}

// A flag of 2 is not 1 for the picture but not 0 for the button: the grey star takes the item off.
TEST_F(ShopDialogTest, AFavouriteFlagOfTwoShowsTheInactiveStarAndItsStarRemovesTheItem) {
  openShop();
  EXPECT_EQ(spriteIn(*rows()[2], "Star"), "Sprites/Icon_Star_Disable");
  tapIn(*rows()[2], "Star");
  waitForRequests("shop/favorite/remove?itemId=60", 1);
  EXPECT_EQ(requestsTo("shop/favorite").size(), 0u);

  // And a product off the list goes on it, its star lit.
  tapIn(*rows()[0], "Star");
  waitForRequests("shop/favorite", 1);
  EXPECT_EQ(requestsTo("shop/favorite").back().body, R"({"itemId":40})");
  ASSERT_TRUE(frameUntil([&] { return spriteIn(*rows()[0], "Star") == "Sprites/Icon_Star_Active"; }));
  EXPECT_EQ(panel().productList().products()[0]->isFavorite, 1);
  EXPECT_EQ(store<ShopStore>().ShopFavoriteState.ItemId.get(), -1);
  // The store's own list is left as the server sent it: the panel changes its copies.
  EXPECT_EQ(store<ShopStore>().State.ProductModels.get()->at(0)->isFavorite, 0);
}

TEST_F(ShopDialogTest, AnEmptyAnswerClearsTheRowsAndAFailedOneKeepsThemAndShowsTheError) {
  openShop();
  routeFailure("shop/search", "The stall is closed");
  ASSERT_EQ(run("tap ShopDialog/Icon_Search"), R"({"ok":true})");
  ASSERT_TRUE(frameUntil([&] { return visible("ShopDialog/dialogError"); }));
  EXPECT_EQ(rows().size(), 3u);
  EXPECT_EQ(text("ShopDialog/dialogError/Content"), "The request was not accepted. Please check what you entered.");
  ASSERT_EQ(run("tap ShopDialog/dialogError/buttonOk"), R"({"ok":true})");

  route("shop/search", page("[]"));
  ASSERT_EQ(run("tap ShopDialog/Icon_Search"), R"({"ok":true})");
  waitForRows(0);
  EXPECT_FALSE(visible("ShopDialog/dialogError"));
  EXPECT_TRUE(panel().productList().products().empty());
}

TEST_F(ShopDialogTest, BackdropsCloseTheirPanelsAndBodiesKeepTheirTaps) {
  openShop();
  tapIn(*rows()[0], "Button_Buy");
  struct Case {
    const char* tapped;
    const char* panel;
    bool closes;
  };
  const std::vector<Case> cases = {
      {"ShopDialog/BG_Purchase", "ShopDialog/purchaseShop", false},
      {"ShopDialog/Puchasing_Shop", "ShopDialog/purchaseShop", true},
      {"ShopDialog/Shop_BG", "ShopDialog", false},
      {"ShopDialog", "ShopDialog", true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(visible(c.panel)) << c.tapped;
    ASSERT_EQ(run(std::string("tap ") + c.tapped), R"({"ok":true})");
    run("frames 1");
    EXPECT_EQ(visible(c.panel), !c.closes) << c.tapped;
  }
  const HomeDialogState& flags = store<HomeDialogStore>().State();
  EXPECT_FALSE(flags.IsShowShopDialog.get());
  EXPECT_FALSE(flags.IsShowPurchaseShopDialog.get());

  openShop();
  tapIn(*rows()[0], "Button_Sell");
  run("tap ShopDialog/btnSell");
  run("frames 1");
  run("tap ShopDialog/BG_Confirm");
  run("frames 1");
  EXPECT_TRUE(visible("ShopDialog/confirmPurchaseShop"));
  run("tap ShopDialog/Comfirm_Puchasing_Shop");
  run("frames 1");
  EXPECT_FALSE(visible("ShopDialog/confirmPurchaseShop"));
  EXPECT_TRUE(requestsTo("shop/sell").empty());
}

// Error-level log lines written while it lives (the client's own thread only here).
class ErrorLines {
 public:
  ErrorLines() {
    count() = 0;
    log::setSink([](log::Level level, std::string_view) {
      if (level == log::Level::Error) ++count();
    });
  }
  ~ErrorLines() { log::setSink(nullptr); }
  int seen() const { return count(); }

 private:
  static std::atomic<int>& count() {
    static std::atomic<int> value{0};  // the sink is a plain function
    return value;
  }
};

// The panel's reactions end with its screen: answers that arrive after the player left the home
// screen touch none of its widgets (each would fail loudly, and be logged, if they ran).
TEST_F(ShopDialogTest, AnswersAfterTheScreenWentTouchNoneOfItsWidgets) {
  openShop();
  tapIn(*rows()[0], "Star");
  ASSERT_TRUE(engine_->scenes().loadNow("Land"));
  ErrorLines errors;
  ShopStore& shop = store<ShopStore>();
  shop.getShop(shop.CurrentFilterAndSortShop, false);
  shop.buyProduct(40, 1);
  shop.setFaviroteProduct(40);
  ASSERT_TRUE(frameUntil([&] {
    return shop.State.Success.get() == true && shop.ShopBuyState.SuccessBuy.get() == true &&
           shop.ShopFavoriteState.SuccessFavorite.get() == true;
  }));
  run("frames 2");
  EXPECT_EQ(errors.seen(), 0);
  EXPECT_EQ(shop.State.Success.get(), true);  // nobody took them in
  EXPECT_EQ(shop.ShopFavoriteState.ItemId.get(), 40);
}

}  // namespace
}  // namespace ff::test
