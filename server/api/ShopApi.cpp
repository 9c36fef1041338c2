/*
 * Serves the shop: searching and viewing items, buying, selling and marking favourites. The reads
 * build their replies inside one database read, adding the caller's favourite marks to the
 * products. Buying and selling check stock or money, move both within one database write, and
 * reply with the stack as it stands afterwards. Every change ends with push messages naming what
 * the client should reload, and these come after the write, so a refused request sends none.
 */
#include "api/ShopApi.hpp"

#include "api/ListParams.hpp"
#include "api/Mappers.hpp"
#include "rules/Catalog.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {

std::string money(std::int64_t cents) { return fmt::format("{}", EconomyRules::toMoney(cents)); }

// Any value but zero counts. Buying and selling use this to decide whether the warehouse view
// needs a reload too.
bool warehouseItem(const ItemRow& item) { return item.isPlant != 0; }

}  // namespace

void ShopApi::bind(ApiRouter& router) {
  router.get("shop/search", [this](RequestContext& r) { return search(r); });
  router.get("shop/detail", [this](RequestContext& r) { return detail(r); });
  router.post("shop/buy", [this](RequestContext& r) { return buy(r); });
  router.post("shop/sell", [this](RequestContext& r) { return sell(r); });
  // Setting and removing a favourite share one handler and differ only in the flag.
  router.post("shop/favorite", [this](RequestContext& r) { return favorite(r, true); });
  router.put("shop/favorite/remove", [this](RequestContext& r) { return favorite(r, false); });
}

Reply ShopApi::search(RequestContext& request) {
  const Caller& caller = request.caller();
  const ListQuery query = ListParams::read(request.params(), 200);
  const auto group = request.params().optionalText("shopGroup", 32);
  // A group that was sent must be a known one; an absent group goes on to the query as an empty
  // optional.
  if (group && !Catalog::knownGroup(*group)) {
    throw ApiError(code::kBadRequest,
                   fmt::format("Unknown shopGroup \"{}\": use BAG, ENERGY, BOOK, GEM_STONE, WARRIOR or EGG", *group));
  }
  // Only 1 turns the filter on: -1, 0 and a missing parameter all list the whole shop.
  const bool favoritesOnly = request.params().optionalInt("isFavorite", -1, 1).value_or(0) == 1;
  return s_.db.read([&](Connection& c) {
    const auto page = Items::shop(c, caller.userId, query, group, favoritesOnly);
    DataShop model;
    // The total comes from the query result and not from the rows sent, since those are just one
    // page.
    model.total = page.total;
    model.page = std::to_string(query.page);
    model.pageSize = std::to_string(query.pageSize);
    model.data = Mappers::list<ProductModel>();
    for (const auto& row : page.rows) model.data->push_back(Mappers::product(row));
    return Reply::of(model);
  });
}

Reply ShopApi::detail(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t id = request.params().requireInt("id", 1, INT32_MAX);
  return s_.db.read([&](Connection& c) {
    auto row = Items::product(c, caller.userId, id);
    if (!row) throw ApiError(code::kNotFound, fmt::format("The shop has no item {}", id));
    // The shared mapping runs first, so the outer record and the nested item data below show the
    // same converted prices and dates.
    const auto product = Mappers::product(*row);
    ShopItemDetail model;
    model.id = product->id;
    model.itemId = product->itemId;
    model.itemCode = product->itemCode;
    model.itemName = product->itemName;
    model.shopGroup = product->shopGroup;
    model.description = product->description;
    model.purchaseMoney = product->purchaseMoney;
    model.saleMoney = product->saleMoney;
    model.createdAt = product->createdAt;
    model.updatedAt = product->updatedAt;
    model.isFavorite = product->isFavorite;
    model.itemNew = product->itemNew;
    const ItemRow& item = row->item;
    auto data = std::make_shared<itemData>();
    data->id = static_cast<int>(item.id);
    data->itemCode = item.itemCode;
    data->itemName = item.itemName;
    data->status = item.status;
    data->type = item.type;
    data->isPlant = item.isPlant;
    data->photo = item.photo;
    data->description = item.description;
    // Missing rates and base stats are sent as 0 here, unlike in the inventory record, where they
    // stay unset.
    data->summonRateZk = static_cast<float>(item.summonRateZk.value_or(0));
    data->summonRate = static_cast<float>(item.summonRate.value_or(0));
    data->purchaseMoney = product->purchaseMoney;
    data->saleMoney = product->saleMoney;
    data->baseLevel = 1;
    data->baseHp = item.baseHp.value_or(0);
    data->baseAttack = item.baseAttack.value_or(0);
    data->baseDefend = item.baseDefend.value_or(0);
    data->baseSpeed = item.baseSpeed.value_or(0);
    data->createdAt = product->createdAt;
    data->updatedAt = product->updatedAt;
    model.itemData = data;
    return Reply::of(model);
  });
}

Reply ShopApi::buy(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t itemId = request.params().requireInt("itemId", 1, INT32_MAX);
  const int quantity = request.params().requireInt32("quantity", 1, EconomyRules::kMaxQuantity);
  const std::int64_t now = s_.clock.now();
  // Set inside the write, where the item is loaded, and read after it to choose the pushes.
  bool warehouse = false;
  Reply reply = s_.db.write([&](Connection& c) {
    auto item = Items::byId(c, itemId);
    // Existing is not enough: an item can be known to the game and yet not be on sale.
    if (!item || !Items::inShop(c, itemId)) {
      throw ApiError(code::kNotFound, fmt::format("The shop does not sell item {}", itemId));
    }
    // The total is empty when it cannot be worked out, so it is tested before it is used. With a
    // cost of 750 cents the balance changes by -750. The player pays before the item is added, so
    // a refused payment never reaches the stock.
    const auto cost = EconomyRules::total(item->purchaseCents, quantity);
    if (!cost || !Users::changeBalance(c, caller.userId, -*cost, now)) {
      throw ApiError(code::kNotEnoughMoney,
                     fmt::format("Not enough money: {} x {} costs {}, you have {}", quantity, item->itemName,
                                 money(cost.value_or(0)), money(Users::wallet(c, caller.userId).balanceCents)));
    }
    const std::int64_t stackId = Items::add(c, caller.userId, item->id, quantity, now, "purchase");
    warehouse = warehouseItem(*item);
    // Read again after the addition, so the reply shows the new quantity, including what the
    // player owned before.
    return Reply::of(*Mappers::stack(*Items::stack(c, caller.userId, stackId)));
  });
  request.push("reloadWallet");
  request.push("reloadInventory");
  if (warehouse) request.push("reloadWarehouse");
  return reply;
}

Reply ShopApi::sell(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t itemId = request.params().requireInt("itemId", 1, INT32_MAX);
  const int quantity = request.params().requireInt32("quantity", 1, EconomyRules::kMaxQuantity);
  const std::int64_t now = s_.clock.now();
  bool warehouse = false;
  Reply reply = s_.db.write([&](Connection& c) {
    auto stack = Items::stackOfItem(c, caller.userId, itemId);
    // A stack may remain with quantity 0 after everything in it is used, so an empty one is
    // treated like a missing one.
    if (!stack || stack->quantity == 0) {
      throw ApiError(code::kNotEnoughStock, fmt::format("You have no item {} to sell", itemId));
    }
    if (!Items::take(c, caller.userId, stack->id, quantity, now, "sale")) {
      // This quantity was read before the attempt: with 3 in stock and 5 requested, the message
      // reports 3.
      throw ApiError(code::kNotEnoughStock, fmt::format("Not enough {} to sell {}: you have {}", stack->item.itemName,
                                                        quantity, stack->quantity));
    }
    const auto earned = EconomyRules::total(stack->item.saleCents, quantity);
    // The items have already been taken at this point. The promise that nothing was changed rests
    // on the write being undone when the lambda throws, so the error must leave the lambda.
    if (!earned || !Users::changeBalance(c, caller.userId, *earned, now)) {
      throw ApiError(code::kInternal, "The sale could not be paid out; nothing was changed");
    }
    warehouse = warehouseItem(stack->item);
    // The stack is read again and used without a check, so its row has to survive a sale of the
    // last piece.
    return Reply::of(*Mappers::stack(*Items::stack(c, caller.userId, stack->id)));
  });
  request.push("reloadWallet");
  request.push("reloadInventory");
  if (warehouse) request.push("reloadWarehouse");
  return reply;
}

Reply ShopApi::favorite(RequestContext& request, bool on) {
  const Caller& caller = request.caller();
  const std::int64_t itemId = request.params().requireInt("itemId", 1, INT32_MAX);
  s_.db.write([&](Connection& c) {
    if (!Items::byId(c, itemId) || !Items::inShop(c, itemId)) {
      throw ApiError(code::kNotFound, fmt::format("The shop does not sell item {}", itemId));
    }
    Items::setFavorite(c, caller.userId, itemId, on);
  });
  // A mark touches neither money nor stock, so the shop view is the only one to reload.
  request.push("reloadShop");
  return Reply();
}

}  // namespace ff::server
