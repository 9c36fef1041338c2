/*
 * Runs the shop's server calls: searching the list, reading one item, buying, selling and marking
 * favourites. Each kind of call reports to its own state object, so a failed purchase does not
 * overwrite the outcome of the list. Screens watch those objects, then call the clear and forget
 * methods to empty what they have handled.
 */
#include "stores/ShopStore.hpp"

#include "log/Log.hpp"
#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

#include <string_view>

namespace ff {

namespace {

// The sort entries the server knows, by the text the screen shows; any other text sends no sort.
struct SortEntry {
  std::string_view text;
  const char* field;
  const char* direction;
};
// The texts must match the screen's sort entries exactly, including case, since they are compared
// as whole strings.
constexpr SortEntry kSorts[] = {
    {"Price Low to High", "PURCHASE_MONEY", "ASC"},
    {"Price High to Low", "PURCHASE_MONEY", "DESC"},
    {"Name A-Z", "ITEM_NAME", "ASC"},
    {"Name Z-A", "ITEM_NAME", "DESC"},
};

// Optional filters are left out when unset. Page 1, page size 20, sort "Name Z-A" and favorite 1
// give page=1, pageSize=20, sortField=ITEM_NAME, sortType=DESC and isFavorite=1.
Parameters listQuery(const FilterAndSortShop& filter) {
  Parameters query;
  query.add("page", filter.page).add("pageSize", filter.pageSize);
  if (filter.sort) {
    for (const SortEntry& entry : kSorts) {
      if (entry.text == *filter.sort) {
        query.add("sortField", entry.field).add("sortType", entry.direction);
        break;
      }
    }
  }
  if (filter.group) query.add("shopGroup", *filter.group);
  if (filter.keyWord) query.add("keyword", *filter.keyWord);
  // Any value other than 1 sends no isFavorite at all, so the request does not ask for
  // non-favourites.
  if (filter.favorite == 1) query.add("isFavorite", 1);
  return query;
}

Parameters itemQuantity(int itemId, int quantity) {
  return Parameters{}.add("itemId", itemId).add("quantity", quantity);
}

}  // namespace

ShopStore::ShopStore(HttpTransport& http) : http_(http) {}

void ShopStore::getShop(Ref<FilterAndSortShop> filterAndSortShop, bool loading) {
  // Only a push that comes before the first list request has no record.
  currentFilterAndSortShop_ = filterAndSortShop ? std::move(filterAndSortShop) : std::make_shared<FilterAndSortShop>();
  // The query is built while the lambda is created, so later changes to the shared filter object
  // do not alter this request.
  action::start(action::on(state_), {.phaseLabel = true, .showLoading = loading},
                [this, query = listQuery(*currentFilterAndSortShop_)] {
                  return http_.Get<DataShop>("shop/search", query);
                },
                [this](const Ref<DataShop>& page) { state_.ProductModels = page->data; }, "ShopStore.getShop");
}

void ShopStore::getShopItemDetail(int id) {
  action::start(action::on(shopDetailItemState_), {},
                [this, path = "shop/detail?id=" + std::to_string(id)] { return http_.Get<ff::ShopItemDetail>(path); },
                [this](const Ref<ff::ShopItemDetail>& detail) { shopDetailItemState_.ShopItemDetail = detail; },
                "ShopStore.getShopItemDetail");
}

// Nothing from the reply is stored, so the result check is off and the outcome in SuccessBuy is
// what a screen watches. Selling works the same way with SuccessSell.
void ShopStore::buyProduct(int itemId, int quantity) {
  action::start(action::on(shopBuyState_).withOutcome(shopBuyState_.SuccessBuy), {.resultCheck = false},
                [this, itemId, quantity] { return http_.Post<RawJson>("shop/buy", itemQuantity(itemId, quantity)); },
                action::noData, "ShopStore.buyProduct");
}

void ShopStore::sellProduct(int itemId, int quantity) {
  action::start(action::on(shopSellState_).withOutcome(shopSellState_.SuccessSell), {.resultCheck = false},
                [this, itemId, quantity] { return http_.Post<RawJson>("shop/sell", itemQuantity(itemId, quantity)); },
                action::noData, "ShopStore.sellProduct");
}

void ShopStore::setFaviroteProduct(int id) {
  action::start(action::on(shopFavoriteState_).withOutcome(shopFavoriteState_.SuccessFavorite), {.resultCheck = false},
                [this, id] { return http_.Post<RawJson>("shop/favorite", Parameters{}.add("itemId", id)); },
                [this, id](const Ref<RawJson>&) {
                  // The item named in the call, not anything from the answer.
                  shopFavoriteState_.ItemId = id;
                  log::debugf("item favorite product{}", id);
                },
                "ShopStore.setFaviroteProduct");
}

// Removal has its own outcome and ItemId, apart from those of setFaviroteProduct, so a screen can
// tell which of the two finished. As there, the id kept is the one passed in.
void ShopStore::deleteFaviroteProduct(int id) {
  action::start(action::on(shopUnFavoriteState_).withOutcome(shopUnFavoriteState_.SuccessUnFavorite),
                {.resultCheck = false},
                [this, id] { return http_.Put<RawJson>("shop/favorite/remove", Parameters{}.add("itemId", id)); },
                [this, id](const Ref<RawJson>&) {
                  shopUnFavoriteState_.ItemId = id;
                  log::debugf("disable item favorite product{}", id);
                },
                "ShopStore.deleteFaviroteProduct");
}

// The products and the remembered filter stay; only the outcome is emptied.
void ShopStore::forgetListOutcome() { state_.Success = std::nullopt; }
void ShopStore::clearBuyFailureText() { shopBuyState_.Message = ""; }
void ShopStore::clearSellFailureText() { shopSellState_.Message = ""; }
void ShopStore::clearDetailFailureText() { shopDetailItemState_.Message = ""; }
void ShopStore::clearFavoriteFailureText() { shopFavoriteState_.Message = ""; }
void ShopStore::clearUnFavoriteFailureText() { shopUnFavoriteState_.Message = ""; }

// The outcome is emptied before the id, so a reaction to ItemId turning -1 does not find a
// finished call. -1 stands for no item.
void ShopStore::forgetFavorite() {
  shopFavoriteState_.SuccessFavorite = std::nullopt;
  shopFavoriteState_.ItemId = -1;
}

void ShopStore::forgetUnFavorite() {
  shopUnFavoriteState_.SuccessUnFavorite = std::nullopt;
  shopUnFavoriteState_.ItemId = -1;
}

}  // namespace ff
