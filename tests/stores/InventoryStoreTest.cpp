#include "stores/InventoryStore.hpp"
#include "StoreActionCases.hpp"

#include <fmt/format.h>

namespace ff {
namespace {

using test::ActionCase;
using test::probe;

struct InventoryStoreTest : test::StoreActionFixture {
  void finish() {
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return http.requestsInFlight() == 0; }));
  }
  std::string queryOf(FilterAndSortInventory filter) {
    inventory.getInventory(std::make_shared<FilterAndSortInventory>(std::move(filter)), true);
    finish();
    return server.last().target.substr(std::string("/api/storage").size());
  }

  InventoryStore inventory{http};
};

TEST_F(InventoryStoreTest, EachActionSendsItsRequestAndWritesItsState) {
  // Only sort is set, so page 1 and size 200 in the expected target come from the record's
  // defaults. Both list rows send this same object.
  auto byRate = std::make_shared<FilterAndSortInventory>();
  byRate->sort = "Rate Low to High";
  auto stacks = [](const std::vector<Ref<InventoryModel>>& list) {
    std::string out;
    for (const auto& s : list) out += fmt::format("{}x{} ", s->id, s->quantity);
    return out;
  };
  const char* page = R"({"total":7,"page":"1","pageSize":"200","data":[{"id":5,"quantity":3},{"id":6,"quantity":1}]})";
  // The two detail rows probe different fields of one state: the first the detail record, the
  // second the item nested in it, which the store keeps separately.
  runTable({
      {"getInventory(true)", [&] { inventory.getInventory(byRate, true); },
       probe<InventoryState, std::vector<Ref<InventoryModel>>>(inventory.State, &InventoryState::ListInventory, stacks),
       "GET", "/api/storage?page=1&pageSize=200&sortField=SUMMON_RATE&sortType=ASC", "", page, "5x3 6x1 ", true,
       test::StartOutcome::Empty, true},
      {"getInventory(false)", [&] { inventory.getInventory(byRate, false); },
       probe<InventoryState, std::vector<Ref<InventoryModel>>>(inventory.State, &InventoryState::ListInventory, stacks),
       "GET", "/api/storage?page=1&pageSize=200&sortField=SUMMON_RATE&sortType=ASC", "", page, "5x3 6x1 ", false,
       test::StartOutcome::Empty, true},
      {"getDetailInventory", [&] { inventory.getDetailInventory(5, true); },
       probe<InventoryDetailState, InventoryDetailModel>(
           inventory.InventoryDetailState, &InventoryDetailState::InventoryDetail,
           [](const InventoryDetailModel& d) { return fmt::format("{} {} {}", d.id, d.quantity, d.purchasemoney); }),
       "GET", "/api/storage/detail?storageId=5", "", R"({"id":5,"quantity":3,"purchasemoney":2.5,"item":{"itemCode":"HAT"}})",
       "5 3 2.5", true},
      {"getDetailInventory(no loading)", [&] { inventory.getDetailInventory(6, false); },
       probe<InventoryDetailState, ItemInventoryModel>(
           inventory.InventoryDetailState, &InventoryDetailState::ItemInventoryDetail,
           [](const ItemInventoryModel& i) { return fmt::format("{} {}", i.itemCode, i.isPlant); }),
       "GET", "/api/storage/detail?storageId=6", "", R"({"id":6,"item":{"itemCode":"RICE","isPlant":2}})", "RICE 2", false},
      {"getItemCharacter", [&] { inventory.getItemCharacter(1234, true); },
       probe<ItemCharacterState, std::vector<Ref<ItemCharacterModel>>>(
           inventory.ItemCharacterState, &ItemCharacterState::ListCharacterItem,
           [](const std::vector<Ref<ItemCharacterModel>>& items) {
             std::string out;
             for (const auto& i : items) out += std::to_string(i->characterItem_item_id) + " ";
             return out;
           }),
       "GET", "/api/character-item/all-item?uniqueNumber=1234", "",
       R"([{"characterItem_item_id":30},{"characterItem_item_id":31}])", "30 31 ", true},
      // An empty list is an answer too.
      {"getItemCharacter(empty, no loading)", [&] { inventory.getItemCharacter(99, false); },
       probe<ItemCharacterState, std::vector<Ref<ItemCharacterModel>>>(
           inventory.ItemCharacterState, &ItemCharacterState::ListCharacterItem,
           [](const std::vector<Ref<ItemCharacterModel>>& items) { return std::to_string(items.size()); }),
       "GET", "/api/character-item/all-item?uniqueNumber=99", "", "[]", "0", false},
      // Always raises Loading.
      {"openMoneyBagMint", [&] { inventory.openMoneyBagMint(8); },
       probe<OpenMoneyBagState, OpenMoneyBagModel>(inventory.OpenMoneyBagState, &OpenMoneyBagState::moneyBag,
                                                   [](const OpenMoneyBagModel& m) { return std::to_string(m.zkGift); }),
       "POST", "/api/storage/open-money-bag-mint", R"({"storageId":8})", R"({"zkGift":25})", "25", true},
  });
}

TEST_F(InventoryStoreTest, TheListQueryFollowsTheRecord) {
  struct Case {
    const char* sort;
    const char* query;
  };
  // Each label stands for a field and a direction. The match is exact, letter case included: "Rate
  // Low to High" sorts by SUMMON_RATE ascending, while "rate low to high" adds no sort parameters
  // and still sends the request.
  const Case sorts[] = {
      {"Price Low to High", "&sortField=PURCHASE_MONEY&sortType=ASC"},
      {"Price High to Low", "&sortField=PURCHASE_MONEY&sortType=DESC"},
      {"Name A-Z", "&sortField=ITEM_NAME&sortType=ASC"},
      {"Name Z-A", "&sortField=ITEM_NAME&sortType=DESC"},
      {"Rate Low to High", "&sortField=SUMMON_RATE&sortType=ASC"},
      {"Rate High to Low", "&sortField=SUMMON_RATE&sortType=DESC"},
      {"Sale Money Low to High", "&sortField=SALE_MONEY&sortType=ASC"},
      {"Sale Money High to Low", "&sortField=SALE_MONEY&sortType=DESC"},
      {"rate low to high", ""},
      {"", ""},
  };
  for (const Case& c : sorts) {
    FilterAndSortInventory filter;
    filter.sort = c.sort;
    EXPECT_EQ(queryOf(filter), std::string("?page=1&pageSize=200") + c.query) << c.sort;
  }
  EXPECT_EQ(queryOf({}), "?page=1&pageSize=200");
  FilterAndSortInventory search;
  // A keyWord that has been set is sent even when nothing follows the equals sign; the record
  // above, where it was never set, sends no keyword parameter.
  search.keyWord = "";
  EXPECT_EQ(queryOf(search), "?page=1&pageSize=200&keyword=");
  // Setting all four fields at once fixes the order of the query: page, pageSize, the sort pair,
  // keyword.
  search = {.sort = "Name A-Z", .keyWord = "egg", .page = 3, .pageSize = 10};
  EXPECT_EQ(queryOf(search), "?page=3&pageSize=10&sortField=ITEM_NAME&sortType=ASC&keyword=egg");
}

TEST_F(InventoryStoreTest, TheListWritesTheTotalAndTheDetailItsItemApart) {
  // The total is 7 while the list is empty, so a store that counted the rows instead of taking the
  // reply's total would fail.
  server.answerJson(R"({"success":1,"data":{"total":7,"data":[]}})");
  inventory.getInventory(nullptr, false);
  finish();
  EXPECT_EQ(inventory.State.Total.peek(), 7);
  // A detail without an item is a success with no item.
  server.answerJson(R"({"success":1,"data":{"id":5,"item":null}})");
  inventory.getDetailInventory(5, true);
  finish();
  EXPECT_EQ(inventory.InventoryDetailState.Success.peek(), true);
  ASSERT_NE(inventory.InventoryDetailState.InventoryDetail.peek(), nullptr);
  EXPECT_EQ(inventory.InventoryDetailState.ItemInventoryDetail.peek(), nullptr);
}

// The store keeps the record itself; a reload before any list request asks with the defaults.
TEST_F(InventoryStoreTest, TheCurrentRecordIsTheOneGivenOrAFreshOne) {
  EXPECT_EQ(inventory.CurrentFilterAndSortInventory, nullptr);
  inventory.getInventory(nullptr, true);
  // Checked before finish(): the record must be in place as soon as the call returns, not when the
  // reply arrives. The assertion also guards the dereference that follows.
  ASSERT_NE(inventory.CurrentFilterAndSortInventory, nullptr);
  EXPECT_EQ(*inventory.CurrentFilterAndSortInventory, FilterAndSortInventory{});
  finish();
  EXPECT_EQ(server.last().target, "/api/storage?page=1&pageSize=200");
  auto filter = std::make_shared<FilterAndSortInventory>();
  inventory.getInventory(filter, true);
  // This compares pointers, so an equal copy would fail.
  EXPECT_EQ(inventory.CurrentFilterAndSortInventory, filter);
  finish();
  // Changing the record through the test's pointer changes the store's as well, so the next
  // request with the current record asks for keyword=hat.
  filter->keyWord = "hat";
  inventory.getInventory(inventory.CurrentFilterAndSortInventory, true);
  finish();
  EXPECT_EQ(server.last().target, "/api/storage?page=1&pageSize=200&keyword=hat");
}

}  // namespace
}  // namespace ff
