#pragma once

#include "db/Connection.hpp"
#include "rules/EconomyRules.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ff::server {

struct ItemRow {
  std::int64_t id = 0;
  std::string itemCode;
  std::string itemName;
  std::string shopGroup;
  std::string description;
  int isPlant = 0;
  int type = 0;
  int status = 1;
  std::string photo;
  std::int64_t purchaseCents = 0;
  std::int64_t saleCents = 0;
  std::optional<double> summonRate;
  std::optional<double> summonRateZk;
  std::optional<int> baseHp;
  std::optional<int> baseAttack;
  std::optional<int> baseDefend;
  std::optional<int> baseSpeed;
  int itemNew = 0;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
};

struct ProductRow {
  std::int64_t shopId = 0;
  ItemRow item;
  bool favorite = false;
};

struct StackRow {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  int quantity = 0;
  int purchase = 0;
  int sell = 0;
  int harvest = 0;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
  ItemRow item;
};

struct ListQuery {
  std::optional<SortField> sortField;
  SortOrder sortOrder = SortOrder::Asc;
  std::optional<std::string> keyword;
  int page = 1;
  int pageSize = 200;
};

template <class Row>
struct Page {
  int total = 0;
  std::vector<Row> rows;
};

// The item catalogue, the shop, favourites and every player's storage stacks.
class Items {
 public:
  // Writes the catalogue and the default plant into the database (new items are added, existing
  // ones get the current names and prices); the plant's growth time is the catalogue's times
  // `growthScale`, at least one second.
  static void syncCatalog(Connection& c, std::int64_t now, double growthScale = 1);

  static std::optional<ItemRow> byId(Connection& c, std::int64_t itemId);
  static ItemRow byCode(Connection& c, std::string_view code);

  static Page<ProductRow> shop(Connection& c, std::int64_t userId, const ListQuery& query,
                               const std::optional<std::string>& group, bool favoritesOnly);
  static std::optional<ProductRow> product(Connection& c, std::int64_t userId, std::int64_t shopId);
  static bool inShop(Connection& c, std::int64_t itemId);
  static void setFavorite(Connection& c, std::int64_t userId, std::int64_t itemId, bool favorite);

  // Stacks with a quantity of at least 1; the warehouse shelves hold goods (1) or seeds (2, 3).
  enum class Shelf { All, Goods, Seeds };
  static Page<StackRow> stacks(Connection& c, std::int64_t userId, const ListQuery& query, Shelf shelf);
  static std::optional<StackRow> stack(Connection& c, std::int64_t userId, std::int64_t storageId);
  static std::optional<StackRow> stackOfItem(Connection& c, std::int64_t userId, std::int64_t itemId);
  // Adds to the player's stack of the item (made when missing); returns the stack id.
  static std::int64_t add(Connection& c, std::int64_t userId, std::int64_t itemId, int quantity, std::int64_t now,
                          const char* reason);
  // Takes from a stack; false, with nothing changed, when it holds fewer.
  static bool take(Connection& c, std::int64_t userId, std::int64_t storageId, int quantity, std::int64_t now,
                   const char* reason);
  // The first stack of a shop group with something in it.
  static std::optional<StackRow> firstOfGroup(Connection& c, std::int64_t userId, std::string_view group);
};

}  // namespace ff::server
