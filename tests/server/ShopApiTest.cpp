/*
 * Plays one signed-in player against the shop, wallet and storage endpoints of an in-process
 * server. Each test builds its own server and database, so balances and stock start from known
 * values. After a purchase, sale or refusal, the tests read the wallet and the storage list again
 * through their own endpoints, to see what really changed.
 */
#include "TestSupport.hpp"

#include <algorithm>

namespace ff::server::test {
namespace {

class ShopApi : public ::testing::Test {
 protected:
  void SetUp() override { alice = server.player("alice"); }

  Ref<DataShop> search(Parameters params) {
    return ok<DataShop>(alice->get("shop/search", params));
  }
  float balance() { return ok<WalletModel>(alice->get("wallet/detail"))->balance; }
  // Looks through the first 200 storage rows only and returns the quantity of the first match, or
  // 0 when the item isn't there.
  int held(const std::string& code) {
    auto page = ok<DataInventory>(alice->get("storage", Parameters{{"page", 1}, {"pageSize", 200}}));
    for (const auto& s : *page->data) {
      if (s->item->itemCode == code) return s->quantity;
    }
    return 0;
  }

  // Declared before the client, so the server is running when SetUp() signs the player in and
  // outlives the client at the end. With no broker port given, push messages are off.
  TestServer server;
  std::unique_ptr<ApiClient> alice;
};

TEST_F(ShopApi, SearchFiltersByGroupKeywordAndFavouritesAndSortsFourWays) {
  auto all = search({{"page", 1}, {"pageSize", 200}});
  ASSERT_TRUE(all && all->data);
  // The total equals the row count only because one page of 200 holds the whole shop.
  EXPECT_EQ(all->total, static_cast<int>(all->data->size()));
  EXPECT_EQ(all->page, "1");
  EXPECT_EQ(all->pageSize, "200");
  for (const std::string group : {"BAG", "ENERGY", "BOOK", "GEM_STONE", "WARRIOR", "EGG"}) {
    auto page = search({{"page", 1}, {"pageSize", 200}, {"shopGroup", group}});
    EXPECT_FALSE(page->data->empty()) << group;
    for (const auto& row : *page->data) EXPECT_EQ(row->shopGroup, group);
  }
  const auto sorted = [&](const char* field, const char* type) {
    auto page = search({{"page", 1}, {"pageSize", 200}, {"sortField", field}, {"sortType", type}});
    return *page->data;
  };
  auto cheap = sorted("PURCHASE_MONEY", "ASC");
  // The strict comparison lets items of equal price stand next to each other in either order.
  EXPECT_TRUE(std::is_sorted(cheap.begin(), cheap.end(), [](auto& a, auto& b) { return a->purchaseMoney < b->purchaseMoney; }));
  auto dear = sorted("PURCHASE_MONEY", "DESC");
  EXPECT_TRUE(std::is_sorted(dear.begin(), dear.end(), [](auto& a, auto& b) { return a->purchaseMoney > b->purchaseMoney; }));
  auto az = sorted("ITEM_NAME", "ASC");
  auto za = sorted("ITEM_NAME", "DESC");
  // Compares only the two ends, so the test needn't repeat the database's own rules for ordering
  // names.
  EXPECT_EQ(az.front()->itemName, za.back()->itemName);
  // An unknown sort field is refused outright rather than ignored or passed on.
  EXPECT_EQ(refusal(alice->get("shop/search", Parameters{{"sortField", "price; DROP TABLE items"}, {"sortType", "ASC"}})), 400);

  auto stones = search({{"page", 1}, {"pageSize", 200}, {"keyword", "stone"}});
  EXPECT_EQ(stones->data->size(), 3u) << "the keyword matches names without regard to case";
  // Read as a pattern, this would match any name with "100" and at least one more character after
  // it.
  EXPECT_TRUE(search({{"keyword", "100%_"}})->data->empty()) << "LIKE wildcards in a keyword are literal";
  EXPECT_EQ(search({{"keyword", ""}})->data->size(), all->data->size());

  const int itemId = all->data->front()->itemId;
  EXPECT_EQ(envelope<RawJson>(alice->post("shop/favorite", Parameters{{"itemId", itemId}})).Success, 1);
  auto favorites = search({{"page", 1}, {"pageSize", 200}, {"isFavorite", 1}});
  ASSERT_EQ(favorites->data->size(), 1u);
  EXPECT_EQ(favorites->data->front()->isFavorite, 1);
  EXPECT_EQ(envelope<RawJson>(alice->put("shop/favorite/remove", Parameters{{"itemId", itemId}})).Success, 1);
  EXPECT_TRUE(search({{"isFavorite", 1}})->data->empty());

  // The detail is looked up by the id of the shop row, while favourites and purchases use itemId;
  // the two must not be mixed up.
  auto detail = ok<ShopItemDetail>(alice->get("shop/detail?id=" + std::to_string(all->data->front()->id)));
  ASSERT_TRUE(detail && detail->itemData);
  EXPECT_EQ(detail->itemId, itemId);
  EXPECT_FALSE(detail->itemData->description.empty());
  EXPECT_EQ(refusal(alice->get("shop/detail?id=99999")), 404);
}

TEST_F(ShopApi, BuyingAndSellingMoveMoneyAndStockWithClearRefusals) {
  const auto seedId = static_cast<int>(server.itemId("HAT_GIONG"));
  const auto bookId = static_cast<int>(server.itemId("SKILL_BOOK"));
  EXPECT_FLOAT_EQ(balance(), 500.0f);
  auto bought = ok<InventoryModel>(alice->post("shop/buy", Parameters{{"itemId", seedId}, {"quantity", 4}}));
  EXPECT_EQ(bought->quantity, 4);
  // Four seeds cost 10, or 2.5 each, out of the starting 500.
  EXPECT_FLOAT_EQ(balance(), 490.0f);
  // Nine books at 60 each come to 540, more than the 490 left, and the balance stays as it was.
  EXPECT_EQ(refusal(alice->post("shop/buy", Parameters{{"itemId", bookId}, {"quantity", 9}})), 600) << "540 > 490";
  EXPECT_FLOAT_EQ(balance(), 490.0f);
  EXPECT_EQ(refusal(alice->post("shop/buy", Parameters{{"itemId", static_cast<int>(server.itemId("ZK"))}, {"quantity", 1}})), 404)
      << "not sold in the shop";

  ok<InventoryModel>(alice->post("shop/sell", Parameters{{"itemId", seedId}, {"quantity", 3}}));
  // Three seeds bring in 3, so one sells for 1, less than the 2.5 it cost.
  EXPECT_FLOAT_EQ(balance(), 493.0f);
  EXPECT_EQ(held("HAT_GIONG"), 1);
  // One seed is left and two are offered. The sale is refused as a whole with 601, the same code
  // as for an item the player doesn't hold at all.
  EXPECT_EQ(refusal(alice->post("shop/sell", Parameters{{"itemId", seedId}, {"quantity", 2}})), 601);
  EXPECT_EQ(refusal(alice->post("shop/sell", Parameters{{"itemId", bookId}, {"quantity", 1}})), 601);
  EXPECT_EQ(held("HAT_GIONG"), 1);
}

TEST_F(ShopApi, StorageListsDetailsAndMoneyBags) {
  server.grant("alice", "TUI_TIEN", 1);
  server.grant("alice", "SKILL_BOOK", 2);
  auto page = ok<DataInventory>(alice->get("storage", Parameters{{"page", 1}, {"pageSize", 200}, {"sortField", "ITEM_NAME"}, {"sortType", "DESC"}}));
  // The total counts rows, not pieces: one bag and two books make two rows.
  ASSERT_EQ(page->total, 2);
  // The order follows item names, not codes; by code, descending, TUI_TIEN would come first.
  EXPECT_EQ(page->data->front()->item->itemCode, "SKILL_BOOK");
  EXPECT_EQ(page->data->back()->item->itemCode, "TUI_TIEN");
  EXPECT_FALSE(page->data->back()->item->baseHp.has_value() && *page->data->back()->item->baseHp != 0);

  // This is the id of the storage row, which the storage calls take, and not the itemId.
  const int bag = page->data->back()->id;
  auto detail = ok<InventoryDetailModel>(alice->get("storage/detail", Parameters{{"storageId", bag}}));
  ASSERT_TRUE(detail && detail->item);
  EXPECT_EQ(detail->itemId, static_cast<int>(server.itemId("TUI_TIEN")));
  EXPECT_GT(detail->purchasemoney, detail->saleMoney);

  // A skill book is not a money bag, which has its own refusal code, 605.
  EXPECT_EQ(refusal(alice->post("storage/open-money-bag-mint", Parameters{{"storageId", page->data->front()->id}})), 605);
  auto gift = ok<OpenMoneyBagModel>(alice->post("storage/open-money-bag-mint", Parameters{{"storageId", bag}}));
  EXPECT_GE(gift->zkGift, 5);
  // The gift must arrive in storage in exactly the amount the answer reports, and the bag is used
  // up by opening it.
  EXPECT_EQ(held("ZK"), gift->zkGift);
  EXPECT_EQ(held("TUI_TIEN"), 0);
  // The row id of the opened bag can't be used twice; it now gets 601, as for stock the player
  // doesn't have.
  EXPECT_EQ(refusal(alice->post("storage/open-money-bag-mint", Parameters{{"storageId", bag}})), 601);
  EXPECT_EQ(refusal(alice->get("storage/warehouse", Parameters{{"isPlant", "fruit"}})), 400);
}

}  // namespace
}  // namespace ff::server::test
