/*
 * Shows what the player owns and opens money bags. The full inventory and the warehouse shelves
 * run the same stack query with a different shelf and share one page builder. Opening a bag is the
 * one change made here: a single write takes the bag and adds its contents as another item, then
 * the client is told to reload.
 */
#include "api/StorageApi.hpp"

#include "api/ListParams.hpp"
#include "api/Mappers.hpp"
#include "rules/Catalog.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {

// Page and page size are echoed from the query as text, defaults included, so a client that sent
// neither still learns which slice it got.
DataInventory pageModel(const Page<StackRow>& page, const ListQuery& query) {
  DataInventory model;
  model.total = page.total;
  model.page = std::to_string(query.page);
  model.pageSize = std::to_string(query.pageSize);
  model.data = Mappers::list<InventoryModel>();
  for (const auto& row : page.rows) model.data->push_back(Mappers::stack(row));
  return model;
}

}  // namespace

void StorageApi::bind(ApiRouter& router) {
  router.get("storage", [this](RequestContext& r) { return inventory(r); });
  router.get("storage/detail", [this](RequestContext& r) { return detail(r); });
  router.get("storage/warehouse", [this](RequestContext& r) { return warehouse(r); });
  router.post("storage/open-money-bag-mint", [this](RequestContext& r) { return openMoneyBag(r); });
}

Reply StorageApi::inventory(RequestContext& request) {
  const Caller& caller = request.caller();
  const ListQuery query = ListParams::read(request.params(), 200);
  return s_.db.read([&](Connection& c) {
    return Reply::of(pageModel(Items::stacks(c, caller.userId, query, Items::Shelf::All), query));
  });
}

Reply StorageApi::detail(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t storageId = request.params().requireInt("storageId", 1, INT32_MAX);
  return s_.db.read([&](Connection& c) {
    // The caller's id is part of the lookup, and no match is reported as a missing entry.
    auto stack = Items::stack(c, caller.userId, storageId);
    if (!stack) throw ApiError(code::kNotFound, fmt::format("You have no storage entry {}", storageId));
    InventoryDetailModel model;
    model.id = static_cast<int>(stack->id);
    model.userId = static_cast<int>(stack->userId);
    model.itemId = static_cast<int>(stack->item.id);
    model.purchase = stack->purchase;
    model.sell = stack->sell;
    model.harvest = stack->harvest;
    model.quantity = stack->quantity;
    model.createdAt = Mappers::time(stack->createdAt);
    model.updatedAt = Mappers::time(stack->updatedAt);
    // Prices and the two timestamps are what this record adds to the stack fields of the list
    // view.
    model.purchasemoney = static_cast<float>(EconomyRules::toMoney(stack->item.purchaseCents));
    model.saleMoney = static_cast<float>(EconomyRules::toMoney(stack->item.saleCents));
    model.item = Mappers::inventoryItem(stack->item);
    return Reply::of(model);
  });
}

Reply StorageApi::warehouse(RequestContext& request) {
  const Caller& caller = request.caller();
  ListQuery query = ListParams::read(request.params(), 100);
  // The parameter is a required word here, not the number that items carry under the same name.
  const std::string kind = request.params().requireText("isPlant", 16);
  Items::Shelf shelf = Items::Shelf::Goods;
  if (kind == "seed") {
    shelf = Items::Shelf::Seeds;
  } else if (kind != "goods") {
    // The shelf starts as Goods, so "goods" needs no branch and any word other than the two is
    // refused.
    throw ApiError(code::kBadRequest, "The parameter \"isPlant\" must be \"goods\" or \"seed\"");
  }
  return s_.db.read(
      [&](Connection& c) { return Reply::of(pageModel(Items::stacks(c, caller.userId, query, shelf), query)); });
}

Reply StorageApi::openMoneyBag(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t storageId = request.params().requireInt("storageId", 1, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    auto stack = Items::stack(c, caller.userId, storageId);
    if (!stack) throw ApiError(code::kNotFound, fmt::format("You have no storage entry {}", storageId));
    // The item is checked before anything is taken, so naming a wrong stack does not cost the
    // player a piece of it.
    if (stack->item.itemCode != Catalog::kMoneyBagCode) {
      throw ApiError(code::kNotAllowed, fmt::format("{} is not a money bag", stack->item.itemName));
    }
    // Fails when the stack is used up, and the gift is rolled only after this succeeds.
    if (!Items::take(c, caller.userId, stack->id, 1, now, "open")) {
      throw ApiError(code::kNotEnoughStock, "You have no money bag left");
    }
    OpenMoneyBagModel model;
    // One roll serves both purposes: a gift of 7 is reported as 7 and adds 7 pieces of the kZkCode
    // item.
    model.zkGift = EconomyRules::moneyBagZk(s_.random);
    Items::add(c, caller.userId, Items::byCode(c, Catalog::kZkCode).id, model.zkGift, now, "money bag");
    return Reply::of(model);
  });
  // The bag and its gift are both inventory items and the coin balance is untouched, so one
  // message covers the change.
  request.push("reloadInventory");
  return reply;
}

}  // namespace ff::server
