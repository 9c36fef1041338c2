#pragma once

#include "models/ShopModels.hpp"
#include "models/request/FilterAndSortShop.hpp"
#include "reactive/State.hpp"

#include <optional>
#include <vector>

namespace ff {

class HttpTransport;

// The product list. It starts with a failed outcome (false, not empty) and no message, so a screen
// that reacts at once shows no error.
struct ShopState : reactive::State<reactive::props::StateName, reactive::props::Success, reactive::props::Loading,
                                   reactive::props::Message> {
  explicit ShopState(reactive::Lifetime& lifetime) : State(lifetime) { Success = false; }
  reactive::Observable<Ref<std::vector<Ref<ProductModel>>>> ProductModels{this};
};
// Buying, selling and the two favourite calls carry their outcome under a name of their own.
struct ShopBuyState : reactive::State<reactive::props::Loading, reactive::props::Message> {
  using State::State;
  reactive::Observable<std::optional<bool>> SuccessBuy{this};
};
struct ShopSellState : reactive::State<reactive::props::Loading, reactive::props::Message> {
  using State::State;
  reactive::Observable<std::optional<bool>> SuccessSell{this};
};
// ItemId: the item (its itemId) whose favourite flag the last successful call changed; -1 for none.
struct ShopFavoriteState : reactive::State<reactive::props::Loading, reactive::props::Message> {
  using State::State;
  reactive::Observable<std::optional<bool>> SuccessFavorite{this};
  reactive::Observable<int> ItemId{this, -1};
};
struct ShopUnFavoriteState : reactive::State<reactive::props::Loading, reactive::props::Message> {
  using State::State;
  reactive::Observable<std::optional<bool>> SuccessUnFavorite{this};
  reactive::Observable<int> ItemId{this, -1};
};
struct ShopDetailItemState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                             reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<ff::ShopItemDetail>> ShopItemDetail{this};
};

// Every call of the shop. The server filters, sorts, prices and checks; the store only asks. The
// answers of buying, selling and the favourite calls are not inspected: a completed call is a
// success.
class ShopStore {
 public:
  explicit ShopStore(HttpTransport& http);
  ShopStore(const ShopStore&) = delete;
  ShopStore& operator=(const ShopStore&) = delete;

  // Remembers the record itself (not a copy) as CurrentFilterAndSortShop before asking, so a
  // pushed reload repeats the screen's latest choices. No record asks with the defaults.
  void getShop(Ref<FilterAndSortShop> filterAndSortShop, bool loading);
  void getShopItemDetail(int id);
  void buyProduct(int itemId, int quantity);
  void sellProduct(int itemId, int quantity);
  void setFaviroteProduct(int id);
  void deleteFaviroteProduct(int id);

  // What a panel hands back once it has taken an outcome in, so the same outcome is not taken in
  // twice: the list's outcome is emptied after its rows are built; a failure text is emptied after
  // it was shown; a favourite change is forgotten (no outcome, ItemId -1) after it was applied.
  void forgetListOutcome();
  void clearBuyFailureText();
  // Empties the failure text of a sale once a panel has shown it.
  void clearSellFailureText();
  void clearDetailFailureText();
  void clearFavoriteFailureText();
  void clearUnFavoriteFailureText();
  void forgetFavorite();
  void forgetUnFavorite();

  const ShopState& State = state_;
  const ff::ShopBuyState& ShopBuyState = shopBuyState_;
  const ff::ShopSellState& ShopSellState = shopSellState_;
  const ff::ShopFavoriteState& ShopFavoriteState = shopFavoriteState_;
  const ff::ShopUnFavoriteState& ShopUnFavoriteState = shopUnFavoriteState_;
  const ff::ShopDetailItemState& ShopDetailItemState = shopDetailItemState_;
  // The record of the most recent list request; null before the first one.
  const Ref<FilterAndSortShop>& CurrentFilterAndSortShop = currentFilterAndSortShop_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  ShopState state_{lifetime_};
  ff::ShopBuyState shopBuyState_{lifetime_};
  ff::ShopSellState shopSellState_{lifetime_};
  ff::ShopFavoriteState shopFavoriteState_{lifetime_};
  ff::ShopUnFavoriteState shopUnFavoriteState_{lifetime_};
  ff::ShopDetailItemState shopDetailItemState_{lifetime_};
  Ref<FilterAndSortShop> currentFilterAndSortShop_;
};

}  // namespace ff
