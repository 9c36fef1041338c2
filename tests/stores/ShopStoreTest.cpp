/*
 * Checks the shop store's actions against a local test server: the request each one sends, the
 * state object it writes and the operations that reset parts of that state. The first test hands a
 * table to the fixture's runTable, which repeats each action under several kinds of reply. The
 * other tests start actions themselves and call finish() to poll the transport until no request is
 * left. Requests are read from the server and results from the store's observables, so the checks
 * on both come after that polling; what an action does inside the call itself is checked before
 * it.
 */
#include "stores/ShopStore.hpp"
#include "StoreActionCases.hpp"

#include <fmt/format.h>

#include <functional>

namespace ff {
namespace {

using test::ActionCase;
using test::outcomeOnly;
using test::probe;

// Each itemId is ten times its id, so a mix-up of the two fields would show in the text rows()
// builds.
constexpr const char* kPage = R"({"total":2,"page":"1","pageSize":"200","data":[{"id":4,"itemId":40},{"id":5,"itemId":50}]})";
// Writes a space after each row, the last one included, so the expected text is "4/40 5/50 " with
// its trailing space.
std::string rows(const std::vector<Ref<ProductModel>>& list) {
  std::string out;
  for (const auto& p : list) out += fmt::format("{}/{} ", p->id, p->itemId);
  return out;
}

// A favourite state: its own outcome name, and the item id as the data written.
template <class State>
test::StateProbe favourite(const State& state, const reactive::Observable<std::optional<bool>> State::*outcome) {
  // The probe's record stays empty, so runTable skips its record identity checks for these states.
  // The digest is compared only after the successful run.
  test::StateProbe p = outcomeOnly<State>(state, outcome);
  p.digest = [&state] { return std::to_string(state.ItemId.peek()); };
  return p;
}

struct ShopStoreTest : test::StoreActionFixture {
  // Waits for every request in flight, so several actions can be started first and finished
  // together.
  void finish() {
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return http.requestsInFlight() == 0; }));
  }
  // The query getShop sends for this record.
  std::string queryOf(FilterAndSortShop filter) {
    // The filter is moved into a new record on each call, so the caller's table row stays
    // unchanged.
    shop.getShop(std::make_shared<FilterAndSortShop>(std::move(filter)), true);
    finish();
    const std::string target = server.last().target;
    // Cuts off the 16 characters of the path and leaves the query from its question mark on.
    return target.substr(std::string("/api/shop/search").size());
  }

  // The transport belongs to the base class, so it is built before the store and destroyed after
  // it.
  ShopStore shop{http};
};

TEST_F(ShopStoreTest, EachActionSendsItsRequestAndWritesItsState) {
  // Shared by both getShop rows. The row lambdas capture by reference, which holds because
  // runTable calls them before this test returns.
  auto cheapFirst = std::make_shared<FilterAndSortShop>();
  cheapFirst->sort = "Price Low to High";
  // The values after the digest are, in order: Loading at the start, the outcome at the start,
  // whether the LOADING label is expected, and whether an absent record counts as a failure. In
  // the setFaviroteProduct row the reply names item 999 but 40 is expected, so the id must come
  // from the call and not from the reply. The "{}" reply of the deleteFaviroteProduct row has no
  // field to mistype, so runTable leaves out its wrong-types run.
  runTable({
      {"getShop(true)", [&] { shop.getShop(cheapFirst, true); },
       probe<ShopState, std::vector<Ref<ProductModel>>>(shop.State, &ShopState::ProductModels, rows), "GET",
       "/api/shop/search?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC", "", kPage, "4/40 5/50 ", true,
       test::StartOutcome::Empty, true},
      // The push-triggered reload: no Loading, but the reset and the phase label all the same.
      {"getShop(false)", [&] { shop.getShop(cheapFirst, false); },
       probe<ShopState, std::vector<Ref<ProductModel>>>(shop.State, &ShopState::ProductModels, rows), "GET",
       "/api/shop/search?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC", "", kPage, "4/40 5/50 ", false,
       test::StartOutcome::Empty, true},
      {"getShopItemDetail", [&] { shop.getShopItemDetail(4); },
       probe<ShopDetailItemState, ShopItemDetail>(
           shop.ShopDetailItemState, &ShopDetailItemState::ShopItemDetail,
           [](const ShopItemDetail& d) { return fmt::format("{} {} {}", d.id, d.itemId, d.itemCode); }),
       "GET", "/api/shop/detail?id=4", "", R"({"id":4,"itemId":40,"itemCode":"HAT"})", "4 40 HAT", true},
      // The answers of the next four are not inspected: null is a success too.
      {"buyProduct", [&] { shop.buyProduct(40, 3); },
       outcomeOnly<ShopBuyState>(shop.ShopBuyState, &ShopBuyState::SuccessBuy), "POST", "/api/shop/buy",
       R"({"itemId":40,"quantity":3})", R"({"id":9})", "", true, test::StartOutcome::Empty, false, false},
      {"sellProduct", [&] { shop.sellProduct(40, 2); },
       outcomeOnly<ShopSellState>(shop.ShopSellState, &ShopSellState::SuccessSell), "POST", "/api/shop/sell",
       R"({"itemId":40,"quantity":2})", "true", "", true, test::StartOutcome::Empty, false, false},
      {"setFaviroteProduct", [&] { shop.setFaviroteProduct(40); },
       favourite<ShopFavoriteState>(shop.ShopFavoriteState, &ShopFavoriteState::SuccessFavorite), "POST",
       "/api/shop/favorite", R"({"itemId":40})", R"({"itemId":999})", "40", true, test::StartOutcome::Empty, false,
       false},
      // A PUT carries its parameters in the query and as the body.
      {"deleteFaviroteProduct", [&] { shop.deleteFaviroteProduct(50); },
       favourite<ShopUnFavoriteState>(shop.ShopUnFavoriteState, &ShopUnFavoriteState::SuccessUnFavorite), "PUT",
       "/api/shop/favorite/remove?itemId=50", R"({"itemId":50})", "{}", "50", true, test::StartOutcome::Empty, false,
       false},
  });
}

TEST_F(ShopStoreTest, TheListQueryFollowsTheRecord) {
  struct Case {
    const char* what;
    FilterAndSortShop filter;
    const char* query;
  };
  // Builds a row's filter from a default record plus one change, so the query shows the effect of
  // that change alone.
  auto with = [](auto change) {
    FilterAndSortShop filter;
    change(filter);
    return filter;
  };
  // Queries are compared as whole strings, so the order of the parameters counts too. A sort label
  // must match exactly, and one that is not known here adds no parameter. An empty keyword is
  // still sent, while favourite 0 is left out.
  const Case cases[] = {
      {"defaults", {}, "?page=1&pageSize=200"},
      {"Price High to Low", with([](auto& f) { f.sort = "Price High to Low"; }),
       "?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=DESC"},
      {"Name A-Z", with([](auto& f) { f.sort = "Name A-Z"; }), "?page=1&pageSize=200&sortField=ITEM_NAME&sortType=ASC"},
      {"Name Z-A", with([](auto& f) { f.sort = "Name Z-A"; }), "?page=1&pageSize=200&sortField=ITEM_NAME&sortType=DESC"},
      {"empty sort", with([](auto& f) { f.sort = ""; }), "?page=1&pageSize=200"},
      {"sort in other letter case", with([](auto& f) { f.sort = "name a-z"; }), "?page=1&pageSize=200"},
      {"an inventory-only sort", with([](auto& f) { f.sort = "Rate Low to High"; }), "?page=1&pageSize=200"},
      {"group", with([](auto& f) { f.group = "GEM_STONE"; }), "?page=1&pageSize=200&shopGroup=GEM_STONE"},
      {"empty keyword is sent", with([](auto& f) { f.keyWord = ""; }), "?page=1&pageSize=200&keyword="},
      {"keyword is escaped", with([](auto& f) { f.keyWord = "red hat&x"; }), "?page=1&pageSize=200&keyword=red+hat%26x"},
      {"favourite 1", with([](auto& f) { f.favorite = 1; }), "?page=1&pageSize=200&isFavorite=1"},
      {"favourite 0", with([](auto& f) { f.favorite = 0; }), "?page=1&pageSize=200"},
      {"everything, in order", with([](auto& f) {
         // Six fields give seven parameters, because the sort label "Name Z-A" turns into both
         // sortField=ITEM_NAME and sortType=DESC.
         f.page = 2;
         f.pageSize = 20;
         f.sort = "Name Z-A";
         f.group = "EGG";
         f.keyWord = "gen";
         f.favorite = 1;
       }),
       "?page=2&pageSize=20&sortField=ITEM_NAME&sortType=DESC&shopGroup=EGG&keyword=gen&isFavorite=1"},
  };
  // One store serves all rows, so nothing of an earlier filter may carry over into a later query.
  // Only the request is checked here, not the outcome of the reply.
  for (const Case& c : cases) EXPECT_EQ(queryOf(c.filter), c.query) << c.what;
}

// The store keeps the record itself: the screen's later edits are what a pushed reload sends.
TEST_F(ShopStoreTest, TheCurrentRecordIsTheOneGivenAndAReloadSendsItsLatestChoices) {
  EXPECT_EQ(shop.CurrentFilterAndSortShop, nullptr);
  auto filter = std::make_shared<FilterAndSortShop>();
  shop.getShop(filter, true);
  // Compares pointers, not contents, and does so before finish(): the record is taken over inside
  // the call, without waiting for the reply.
  EXPECT_EQ(shop.CurrentFilterAndSortShop, filter);
  finish();
  // Changes the record through the test's own pointer. The reload below gets the store's pointer,
  // so shopGroup=BAG appears only if both point to the same object.
  filter->group = "BAG";
  shop.getShop(shop.CurrentFilterAndSortShop, false);
  finish();
  EXPECT_EQ(server.last().target, "/api/shop/search?page=1&pageSize=200&shopGroup=BAG");
}

// A reload that comes before any list request still asks, with the defaults.
TEST_F(ShopStoreTest, ANullRecordAsksWithTheDefaults) {
  server.answerJson(std::string(R"({"success":1,"data":)") + kPage + "}");
  shop.getShop(nullptr, false);
  // The default record must exist as soon as the call returns. This is an ASSERT because the next
  // line dereferences the pointer.
  ASSERT_NE(shop.CurrentFilterAndSortShop, nullptr);
  EXPECT_EQ(*shop.CurrentFilterAndSortShop, FilterAndSortShop{});
  finish();
  EXPECT_EQ(server.last().target, "/api/shop/search?page=1&pageSize=200");
  EXPECT_EQ(shop.State.Success.peek(), true);
}

// What the shop panel hands back: each operation empties its own state's text or outcome and
// leaves the rest as the action wrote it.
TEST_F(ShopStoreTest, ThePanelOperationsForgetWhatThePanelTookIn) {
  // One refusal answers all five actions below, so each state ends with an outcome of false and a
  // message to clear.
  server.answerJson(R"({"success":0,"code":400,"message":"no","data":null})");
  shop.buyProduct(40, 1);
  shop.sellProduct(40, 1);
  shop.getShopItemDetail(4);
  shop.setFaviroteProduct(40);
  shop.deleteFaviroteProduct(40);
  finish();
  struct Case {
    const char* what;
    std::function<void()> operation;
    // A reference, so the loop reads the message as it is at that moment and not as it was when
    // the table was built.
    const reactive::Observable<std::string>& message;
    std::function<bool()> outcomeKept;
  };
  const Case cases[] = {
      {"buy", [&] { shop.clearBuyFailureText(); }, shop.ShopBuyState.Message,
       [&] { return shop.ShopBuyState.SuccessBuy.peek() == false; }},
      {"sell", [&] { shop.clearSellFailureText(); }, shop.ShopSellState.Message,
       [&] { return shop.ShopSellState.SuccessSell.peek() == false; }},
      {"detail", [&] { shop.clearDetailFailureText(); }, shop.ShopDetailItemState.Message,
       [&] { return shop.ShopDetailItemState.Success.peek() == false; }},
      {"favourite", [&] { shop.clearFavoriteFailureText(); }, shop.ShopFavoriteState.Message,
       [&] { return shop.ShopFavoriteState.SuccessFavorite.peek() == false; }},
      {"unfavourite", [&] { shop.clearUnFavoriteFailureText(); }, shop.ShopUnFavoriteState.Message,
       [&] { return shop.ShopUnFavoriteState.SuccessUnFavorite.peek() == false; }},
  };
  // Each case's text is still there when its turn comes: the operations before it left it alone.
  for (const Case& c : cases) {
    ASSERT_NE(c.message.peek(), "") << c.what;
    c.operation();
    EXPECT_EQ(c.message.peek(), "") << c.what;
    EXPECT_TRUE(c.outcomeKept()) << c.what;
  }

  // The same page answers all three requests. The favourite actions do not inspect the data, so a
  // product list is a success for them too.
  server.answerJson(std::string(R"({"success":1,"data":)") + kPage + "}");
  shop.getShop(std::make_shared<FilterAndSortShop>(), true);
  shop.setFaviroteProduct(40);
  shop.deleteFaviroteProduct(50);
  finish();
  shop.forgetListOutcome();
  // Forgetting leaves the outcome empty, which differs from the false this state starts with.
  EXPECT_EQ(shop.State.Success.peek(), std::nullopt);
  EXPECT_EQ(rows(*shop.State.ProductModels.peek()), "4/40 5/50 ");  // the rows stay
  shop.forgetFavorite();
  EXPECT_EQ(shop.ShopFavoriteState.SuccessFavorite.peek(), std::nullopt);
  // The id goes back to -1, the value it has before any favourite action.
  EXPECT_EQ(shop.ShopFavoriteState.ItemId.peek(), -1);
  EXPECT_EQ(shop.ShopUnFavoriteState.ItemId.peek(), 50);  // not the other one
  shop.forgetUnFavorite();
  EXPECT_EQ(shop.ShopUnFavoriteState.SuccessUnFavorite.peek(), std::nullopt);
  EXPECT_EQ(shop.ShopUnFavoriteState.ItemId.peek(), -1);
}

// The list state starts with an outcome of false, while the buy and detail states start empty.
// Code that waits for a failure must not take that first false for one.
TEST_F(ShopStoreTest, InitialValues) {
  EXPECT_EQ(shop.State.Success.peek(), false);
  EXPECT_EQ(shop.State.Message.peek(), "");
  EXPECT_EQ(shop.ShopBuyState.SuccessBuy.peek(), std::nullopt);
  EXPECT_EQ(shop.ShopDetailItemState.Success.peek(), std::nullopt);
  EXPECT_EQ(shop.ShopFavoriteState.ItemId.peek(), -1);
  EXPECT_EQ(shop.ShopUnFavoriteState.ItemId.peek(), -1);
}

}  // namespace
}  // namespace ff
