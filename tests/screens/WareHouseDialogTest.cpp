/*
 * Drives the warehouse panel of the land screen through taps and frames, with the test server's
 * replies written here as JSON text. The fixture routes the replies, calls the stores to read
 * them, waits until the stores have settled, then runs one more frame before a test looks at the
 * panel. Checks are made at both ends: what the tiles and cards show, and which sale bodies
 * reached the server. A route has to be set before the read or tap that requests it.
 */
#include "ScreenFixture.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "screens/panels/WareHouseDialogController.hpp"
#include "stores/InventoryStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/WareHouseStore.hpp"

#include <fmt/format.h>

namespace ff::test {
namespace {

// One row of a stock list, with the code doubling as the item's name. Doubled braces are fmt's
// escape for a literal one: stack(4, 60, 10, "HAT_GIONG", 2) begins
// {"id":4,"itemId":60,"quantity":10.
std::string stack(int id, int itemId, int quantity, const std::string& code, int isPlant) {
  return fmt::format(R"({{"id":{},"itemId":{},"quantity":{},"item":{{"itemCode":"{}","itemName":"{}","isPlant":{}}}}})",
                     id, itemId, quantity, code, code, isPlant);
}
// Wraps the rows as one page; total follows from their number. With no rows it gives "data":[], a
// list that is empty, unlike the "data":null used below.
std::string page(const std::vector<std::string>& stacks) {
  std::string list;
  for (const auto& s : stacks) list += (list.empty() ? "" : ",") + s;
  return R"({"total":)" + std::to_string(stacks.size()) + R"(,"page":"1","pageSize":"100","data":[)" + list + "]}";
}
// The detail of one stack: its stock, prices and item.
std::string detail(int id, int itemId, int quantity, const std::string& code, int isPlant) {
  // Name and description are built from the code but differ from it and from each other, so a card
  // that put one in another's place would fail its check.
  return fmt::format(R"({{"id":{},"itemId":{},"quantity":{},"purchasemoney":12.5,"saleMoney":4,)"
                     R"("item":{{"itemCode":"{}","itemName":"Name of {}","isPlant":{},"description":"About {}"}}}})",
                     id, itemId, quantity, code, code, isPlant, code);
}

// The land screen with its warehouse panel open. The two stock reads share one path and differ by
// their "isPlant" text, so the routes here tell them apart by it.
class WareHouseDialogTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    keyRoutesBy("isPlant");
    ASSERT_TRUE(engine_->scenes().loadNow("Land"));
    run("frames 1");
  }
  void openPanel() {
    store<LandDialogStore>().ShowWareHouseLand();
    run("frames 1");
  }
  // A failed assertion in here leaves just this helper, and the calling test runs on.
  void readStocks(const std::string& goods, const std::string& seeds) {
    route("storage/warehouse?isPlant=goods", goods);
    route("storage/warehouse?isPlant=seed", seeds);
    WareHouseStore& w = store<WareHouseStore>();
    w.getWareHouseGood(false);
    w.getWareHouseSeed(false);
    // Waits for has_value() and not for true, so a read that ends in failure also ends the wait.
    ASSERT_TRUE(frameUntil([&] { return !w.State.Loading.get() && w.State.Success.get().has_value() &&
                                        !w.WareHouseSeedState.Loading.get() &&
                                        w.WareHouseSeedState.Success.get().has_value(); }));
    run("frames 1");
  }
  // Opens the card of the stack shown by `tile` with the detail the server gives.
  void openStack(const std::string& tile, const std::string& detailData) {
    // Set before the tap, because the tap is what requests the detail.
    route("storage/detail", detailData);
    ASSERT_EQ(run("tap " + tile), R"({"ok":true})");
    InventoryStore& inventory = store<InventoryStore>();
    // Waits for success, so this helper does not suit a detail that is meant to fail; such a test
    // taps the tile itself.
    ASSERT_TRUE(frameUntil([&] { return inventory.InventoryDetailState.Success.get() == true; }));
    run("frames 1");
  }
  WareHouseDialogController& panel() { return *object("wareHouse").getComponent<WareHouseDialogController>(); }
  std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text(); }
  std::string sprite(const std::string& path) { return object(path).getComponent<engine::Image>()->sprite(); }
  // What the visible tiles of a grid show: picture and count.
  std::vector<std::string> grid(const std::string& parent) {
    std::vector<std::string> tiles;
    engine::GameObject& container = object(parent);
    for (std::size_t i = 0; i < container.childCount(); ++i) {
      engine::GameObject& tile = container.child(i);
      // The hidden template and the tiles of empty stacks are children too, and so may be tiles
      // already marked for destruction; none of them counts as shown.
      if (!tile.activeSelf() || tile.destroyPending()) continue;
      // Relies on the tile's child order: the picture first, the count second. A seed stack of ten
      // reads "Sprites/seed x10".
      tiles.push_back(tile.child(0).getComponent<engine::Image>()->sprite() + " x" +
                      tile.child(1).getComponent<engine::Text>()->text());
    }
    return tiles;
  }
  // The bodies of the sale requests in the order the server recorded them. They add up over a
  // whole test, so a test with several sales compares against an earlier count.
  std::vector<std::string> sales() {
    std::vector<std::string> bodies;
    for (const RecordedRequest& r : server_.requests()) {
      if (r.target == "/api/shop/sell") bodies.push_back(r.body);
    }
    return bodies;
  }
};

TEST_F(WareHouseDialogTest, DrawsBothStocksInTheServersOrderAndHidesEmptyStacks) {
  openPanel();
  EXPECT_FALSE(visible("wareHouse/dialogError")) << "the first outcome, false with no message, shows nothing";
  readStocks(page({stack(1, 50, 8, "SEED_WORLD", 1), stack(2, 51, 0, "DA_VANG", 1), stack(3, 52, 2, "UNKNOWN", 1)}),
             page({stack(4, 60, 10, "HAT_GIONG", 2)}));
  EXPECT_EQ(grid("gameGoodParent"), (std::vector<std::string>{"Sprites/SEED_WORLD x8", "Sprites/seed x2"}))
      << "the stack of none is hidden; an unknown code keeps the template's picture";
  EXPECT_EQ(grid("gameSeedParent"), std::vector<std::string>{"Sprites/seed x10"});
  // The stack of none has a tile as well: three are held while the grid shows two.
  EXPECT_EQ(panel().goodTiles().size(), 3u);
  EXPECT_FALSE(object("gameGoodParent/itemGood").activeSelf()) << "the template stays hidden";

  // A successful read of no stacks leaves the tiles; a failed one shows the error once and leaves them.
  readStocks(page({}), R"({"data":null})");
  EXPECT_EQ(grid("gameGoodParent").size(), 2u);
  EXPECT_EQ(grid("gameSeedParent").size(), 1u);
  routeFailure("storage/warehouse?isPlant=goods", "Closed for stocktaking");
  store<WareHouseStore>().getWareHouseGood(true);
  ASSERT_TRUE(frameUntil([&] { return store<WareHouseStore>().State.Success.get() == false; }));
  run("frames 2");
  EXPECT_TRUE(visible("wareHouse/dialogError"));
  // The reply carried a message, yet the store's is empty again once the dialog is up, so the same
  // error is not left there to be shown twice.
  EXPECT_EQ(store<WareHouseStore>().State.Message.get(), "");
  EXPECT_EQ(grid("gameGoodParent").size(), 2u);

  // Shown again later, the panel draws the newest lists: its reactions stay while it is hidden.
  run("tap wareHouse/WareHouse_BG/close");
  EXPECT_FALSE(visible("wareHouse"));
  // Read while the panel is hidden; openPanel() itself starts no read, so the single new tile must
  // come from this one.
  readStocks(page({stack(5, 53, 1, "VEXO", 1)}), page({}));
  openPanel();
  EXPECT_EQ(grid("gameGoodParent"), std::vector<std::string>{"Sprites/VEXO x1"});
}

TEST_F(WareHouseDialogTest, TheSteppersKeepTheQuantityBetweenOneAndTheStock) {
  openPanel();
  readStocks(page({stack(1, 50, 5, "SEED_WORLD", 1)}), page({}));
  // Index 0 is the hidden template, so the first stack's tile is [1].
  openStack("gameGoodParent/itemGood[1]", detail(1, 50, 5, "SEED_WORLD", 1));
  ASSERT_TRUE(visible("goodDetail"));
  EXPECT_EQ(text("valueGood"), "1");
  struct Step {
    const char* button;
    const char* shown;
  };
  // From 1, minus stays at 1; four taps on plus reach the stock of 5 and a fifth changes nothing;
  // two on minus end at 3. Ending away from 1 gives the reopening below something to reset.
  const std::vector<Step> steps = {{"buttonMinusGood", "1"}, {"buttonPlusGood", "2"}, {"buttonPlusGood", "3"},
                                   {"buttonPlusGood", "4"},  {"buttonPlusGood", "5"}, {"buttonPlusGood", "5"},
                                   {"buttonMinusGood", "4"}, {"buttonMinusGood", "3"}};
  for (const Step& step : steps) {
    run(std::string("tap ") + step.button);
    EXPECT_EQ(text("valueGood"), step.shown) << step.button;
  }
  // Opening a card starts both quantities again at one.
  openStack("gameGoodParent/itemGood[1]", detail(1, 50, 5, "SEED_WORLD", 1));
  EXPECT_EQ(text("valueGood"), "1");
  EXPECT_EQ(text("valueSeed"), "1");
  run("tap buttonMinusGood");
  EXPECT_EQ(text("valueGood"), "1");
}

TEST_F(WareHouseDialogTest, AStackOpensFillsAndSellsFromTheCardOfItsKind) {
  openPanel();
  // Kinds: 1 goods, 2 and 3 seeds, and 4, which is not a seed, on the goods card too.
  readStocks(page({stack(1, 50, 9, "SEED_WORLD", 1), stack(2, 51, 9, "GEN2", 4)}),
             page({stack(3, 60, 9, "HAT_GIONG", 2), stack(4, 61, 9, "GEN1", 3)}));
  struct Case {
    const char* tile;
    int stackId, itemId, isPlant;
    const char* code;
    const char* picture;
    const char* card;
    const char* otherCard;
    const char* kind;  // "Good" or "Seed"
  };
  // The stack and item ids differ in each row, so a request that mixed them up would show.
  const std::vector<Case> cases = {
      {"gameGoodParent/itemGood[1]", 1, 50, 1, "SEED_WORLD", "Sprites/SEED_WORLD", "goodDetail", "seedDetail", "Good"},
      {"gameGoodParent/itemGood[2]", 2, 51, 4, "GEN2", "Sprites/GEN2", "goodDetail", "seedDetail", "Good"},
      {"gameSeedParent/itemSeed[1]", 3, 60, 2, "HAT_GIONG", "Sprites/seed", "seedDetail", "goodDetail", "Seed"},
      {"gameSeedParent/itemSeed[2]", 4, 61, 3, "GEN1", "Sprites/GEN1", "seedDetail", "goodDetail", "Seed"},
  };
  for (const Case& c : cases) {
    // Each case starts from a freshly opened panel, whatever the one before left open.
    run("tap wareHouse/WareHouse_BG/close");
    openPanel();
    openStack(c.tile, detail(c.stackId, c.itemId, 9, c.code, c.isPlant));
    // The detail is requested by the stack's id, whereas the sale further down names the item's
    // id.
    EXPECT_TRUE(server_.last().target.find("storageId=" + std::to_string(c.stackId)) != std::string::npos) << c.code;
    EXPECT_TRUE(visible(c.card)) << c.code;
    EXPECT_FALSE(visible(c.otherCard)) << c.code;
    // Object names on the two cards differ by this word alone, as in nameGood and nameSeed.
    const std::string k = c.kind;
    EXPECT_EQ(text("name" + k), std::string("Name of ") + c.code) << c.code;
    EXPECT_EQ(text("price" + k), "12.5 (Buy)") << c.code;
    EXPECT_EQ(text("price" + k + "Sell"), "4 (Sell)") << c.code;
    EXPECT_EQ(text("description" + k), std::string("About ") + c.code) << c.code;
    EXPECT_EQ(sprite("iconImage" + k), c.picture) << c.code;
    // Three on the card that is open; the other card's quantity stays one.
    run("tap buttonPlus" + k);
    // The second tap takes the quantity from 1 to 3, the number expected in the sale's body.
    run("tap buttonPlus" + k);
    run("tap buttonSell" + k);
    EXPECT_TRUE(visible("wareHouse/confirmPurchaseShop")) << c.code;
    // Earlier cases have left their sales in the record, so this one is measured as one more than
    // before.
    const std::size_t before = sales().size();
    run("tap wareHouse/buttonConfirm");
    EXPECT_FALSE(visible("wareHouse/confirmPurchaseShop")) << c.code;
    ASSERT_TRUE(frameUntil([&] { return store<ShopStore>().ShopSellState.SuccessSell.get() == true; })) << c.code;
    run("frames 1");
    ASSERT_EQ(sales().size(), before + 1) << c.code;
    EXPECT_EQ(sales().back(), fmt::format(R"({{"itemId":{},"quantity":3}})", c.itemId)) << c.code;
    EXPECT_FALSE(visible("goodDetail")) << "a sale closes both cards";
    EXPECT_FALSE(visible("seedDetail"));
    EXPECT_EQ(grid("gameGoodParent").size(), 2u) << "and draws the lists held again";
    EXPECT_EQ(grid("gameSeedParent").size(), 2u);
  }
}

TEST_F(WareHouseDialogTest, DecliningSellsNothingAndTheBackdropClosesThePanel) {
  openPanel();
  readStocks(page({stack(1, 50, 4, "SEED_WORLD", 1)}), page({}));
  openStack("gameGoodParent/itemGood[1]", detail(1, 50, 4, "SEED_WORLD", 1));
  run("tap buttonSellGood");
  run("tap buttonDecline");
  EXPECT_FALSE(visible("wareHouse/confirmPurchaseShop"));
  EXPECT_TRUE(visible("goodDetail"));
  run("tap closeDetailGood");
  EXPECT_FALSE(visible("goodDetail"));
  EXPECT_TRUE(sales().empty());

  // A failed detail shows the panel's error dialog and leaves the card open.
  routeFailure("storage/detail", "No such stack");
  // Tapped directly, since openStack() would wait for a success that never comes. The card was
  // closed above, so finding it visible afterwards shows that it does not need a successful detail
  // to open.
  run("tap gameGoodParent/itemGood[1]");
  ASSERT_TRUE(frameUntil([&] { return visible("wareHouse/dialogError"); }));
  EXPECT_TRUE(visible("goodDetail"));
  run("tap wareHouse/dialogError/Error_Dialog_BG/buttonOk");

  // Routes a good detail again in place of the failure.
  openStack("gameGoodParent/itemGood[1]", detail(1, 50, 4, "SEED_WORLD", 1));
  run("tap WareHouse_BG");
  EXPECT_TRUE(visible("wareHouse")) << "a tap on the body keeps it open";
  run("tap wareHouse");
  EXPECT_FALSE(visible("wareHouse"));
  EXPECT_FALSE(store<LandDialogStore>().State().IsShowWareHouseDialogLand.get());
  // Asks for the card's own flag, because a card inside a hidden panel is out of sight whether or
  // not it was closed itself.
  EXPECT_FALSE(object("goodDetail").activeSelf()) << "closing hides the cards";
  // Opens the panel with the screen's own button this time, after the backdrop has cleared the
  // store's flag.
  run("tap buttonWareHouse");
  EXPECT_TRUE(visible("wareHouse"));
}

}  // namespace
}  // namespace ff::test
