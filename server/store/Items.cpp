/*
 * Keeps the item tables in step with the built-in catalogue and serves the shop, the favourites
 * and each user's storage. The two paged lists use one WHERE text for both the count and the page,
 * with client values bound as parameters and the sort column picked from fixed texts. Storage
 * grows through add and shrinks through take, and both do their arithmetic inside a single SQL
 * statement, so no quantity is read here and written back later.
 */
#include "store/Items.hpp"

#include "db/DbError.hpp"
#include "rules/Catalog.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ff::server {

namespace {

// The order is shared with readItem, which reads by position. The prefix i means that every query
// using this list must name the items table i.
constexpr const char* kItemColumns =
    "i.id, i.item_code, i.item_name, i.shop_group, i.description, i.is_plant, i.type, i.status, i.photo, "
    "i.purchase_cents, i.sale_cents, i.summon_rate, i.summon_rate_zk, i.base_hp, i.base_attack, i.base_defend, "
    "i.base_speed, i.item_new, i.created_at, i.updated_at";

// `at` is where the item columns start: 0 for an item alone, 2 behind the product columns and 8
// behind the stack columns.
ItemRow readItem(Statement& s, int at) {
  ItemRow i;
  i.id = s.int64(at + 0);
  i.itemCode = s.text(at + 1);
  i.itemName = s.text(at + 2);
  i.shopGroup = s.text(at + 3);
  i.description = s.text(at + 4);
  i.isPlant = s.int32(at + 5);
  i.type = s.int32(at + 6);
  i.status = s.int32(at + 7);
  i.photo = s.text(at + 8);
  i.purchaseCents = s.int64(at + 9);
  i.saleCents = s.int64(at + 10);
  i.summonRate = s.optReal(at + 11);
  i.summonRateZk = s.optReal(at + 12);
  i.baseHp = s.optInt32(at + 13);
  i.baseAttack = s.optInt32(at + 14);
  i.baseDefend = s.optInt32(at + 15);
  i.baseSpeed = s.optInt32(at + 16);
  i.itemNew = s.int32(at + 17);
  i.createdAt = s.int64(at + 18);
  i.updatedAt = s.int64(at + 19);
  return i;
}

// The ORDER BY of a list: picked from fixed texts, never built from what the client sent.
std::string orderBy(const ListQuery& query, const char* defaultOrder) {
  // Without a sort field the caller's default applies and the sort order is ignored.
  if (!query.sortField) return defaultOrder;
  const char* column = "i.item_name COLLATE NOCASE";
  switch (*query.sortField) {
    case SortField::ItemName: column = "i.item_name COLLATE NOCASE"; break;
    case SortField::PurchaseMoney: column = "i.purchase_cents"; break;
    // Items without a summon rate sort as if it were 0.
    case SortField::SummonRate: column = "COALESCE(i.summon_rate, 0)"; break;
    case SortField::SaleMoney: column = "i.sale_cents"; break;
  }
  // The id breaks ties, so items with equal prices keep one order and do not repeat or vanish
  // between pages. Anything but Desc sorts ascending.
  return fmt::format(" ORDER BY {} {}, i.id", column, query.sortOrder == SortOrder::Desc ? "DESC" : "ASC");
}

// A LIKE pattern that matches the keyword literally: '%' and '_' in it are not wildcards.
std::string likePattern(const std::optional<std::string>& keyword) {
  // The backslash is escaped too, as it is the escape sign the queries name. The keyword 5%_a
  // becomes %5\%\_a%, and no keyword gives %%, which matches every name.
  std::string pattern = "%";
  if (keyword) {
    for (char ch : *keyword) {
      if (ch == '%' || ch == '_' || ch == '\\') pattern += '\\';
      pattern += ch;
    }
  }
  pattern += '%';
  return pattern;
}

// The text begins with AND because it is appended to an existing WHERE. is_plant holds the number
// of spec.kind as syncCatalog writes it, so renumbering that enum would change what the shelves
// show.
const char* shelfFilter(Items::Shelf shelf) {
  switch (shelf) {
    case Items::Shelf::All: return "";
    case Items::Shelf::Goods: return " AND i.is_plant = 1";
    case Items::Shelf::Seeds: return " AND i.is_plant IN (2, 3)";
  }
  return "";
}

}  // namespace

// Rows are matched by their code, so running this again updates them in place and they keep their
// ids. Items that have left the catalogue are not touched, neither here nor in shop_products.
void Items::syncCatalog(Connection& c, std::int64_t now, double growthScale) {
  for (const auto& spec : Catalog::items()) {
    // ?8 fills both summon rates and ?15 both timestamps. The photo and the timestamps are missing
    // from the update part, so an existing row keeps its own.
    c.run("INSERT INTO items (item_code, item_name, shop_group, description, is_plant, purchase_cents, sale_cents, "
          "summon_rate, summon_rate_zk, base_hp, base_attack, base_defend, base_speed, item_new, photo, created_at, "
          "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?15) "
          "ON CONFLICT (item_code) DO UPDATE SET item_name = excluded.item_name, shop_group = excluded.shop_group, "
          "description = excluded.description, is_plant = excluded.is_plant, purchase_cents = excluded.purchase_cents, "
          "sale_cents = excluded.sale_cents, summon_rate = excluded.summon_rate, summon_rate_zk = excluded.summon_rate_zk, "
          "base_hp = excluded.base_hp, base_attack = excluded.base_attack, base_defend = excluded.base_defend, "
          "base_speed = excluded.base_speed, item_new = excluded.item_new",
          spec.itemCode, spec.itemName, spec.shopGroup, spec.description, static_cast<int>(spec.kind),
          spec.purchaseCents, spec.saleCents, spec.summonRate, spec.baseHp, spec.baseAttack, spec.baseDefend,
          spec.baseSpeed, spec.itemNew ? 1 : 0, fmt::format("Sprites/{}", spec.itemCode), now);
    // Read back for the id, which may be new or may belong to a row that was there before.
    const ItemRow item = byCode(c, spec.itemCode);
    if (spec.inShop) {
      // A product already on sale is left as it is and keeps its shop id, the one that product()
      // looks up.
      c.run("INSERT OR IGNORE INTO shop_products (item_id) VALUES (?1)", item.id);
    } else {
      c.run("DELETE FROM shop_products WHERE item_id = ?1", item.id);
    }
  }
  // This must follow the loop: byCode throws when the seed or the goods item is not stored yet.
  const auto& plant = Catalog::defaultPlant();
  const ItemRow seed = byCode(c, plant.seedCode);
  const ItemRow goods = byCode(c, plant.goodsCode);
  // The growth scale shortens or stretches the maturity time: 3600 seconds at 0.01 become 36. At
  // least one second remains, however small the scale. is_default is set only on insert.
  c.run("INSERT INTO plants (plant_code, plant_name, description, seed_item_id, goods_item_id, is_default, "
        "harvest_quantity, time_maturity, purchase, sell, exp_point) VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6, ?7, ?8, ?9, ?10) "
        "ON CONFLICT (plant_code) DO UPDATE SET plant_name = excluded.plant_name, description = excluded.description, "
        "seed_item_id = excluded.seed_item_id, goods_item_id = excluded.goods_item_id, "
        "harvest_quantity = excluded.harvest_quantity, time_maturity = excluded.time_maturity, "
        "purchase = excluded.purchase, sell = excluded.sell, exp_point = excluded.exp_point",
        plant.plantCode, plant.plantName, plant.description, seed.id, goods.id, plant.harvestQuantity,
        std::max<long>(1, std::lround(plant.timeMaturitySeconds * growthScale)), plant.purchase, plant.sell,
        plant.expPoint);
}

std::optional<ItemRow> Items::byId(Connection& c, std::int64_t itemId) {
  auto s = c.query(fmt::format("SELECT {} FROM items i WHERE i.id = ?1", kItemColumns), itemId);
  if (!s.step()) return std::nullopt;
  return readItem(s, 0);
}

// Throws instead of returning nullopt, because the code is expected to name an item that
// syncCatalog has stored.
ItemRow Items::byCode(Connection& c, std::string_view code) {
  auto s = c.query(fmt::format("SELECT {} FROM items i WHERE i.item_code = ?1", kItemColumns), code);
  if (!s.step()) throw DbError(fmt::format("the catalogue lacks the item {}", code));
  return readItem(s, 0);
}

Page<ProductRow> Items::shop(Connection& c, std::int64_t userId, const ListQuery& query,
                             const std::optional<std::string>& group, bool favoritesOnly) {
  // The user is tested in the ON part of the LEFT JOIN, so products that are not favourites stay
  // in the list; in the WHERE they would drop out. A NULL ?2 turns the group filter off, and a 0
  // in ?3 turns the favourites filter off.
  const std::string where =
      " FROM shop_products p JOIN items i ON i.id = p.item_id "
      "LEFT JOIN favorites f ON f.item_id = i.id AND f.user_id = ?1 "
      "WHERE (?2 IS NULL OR i.shop_group = ?2) AND (?3 = 0 OR f.item_id IS NOT NULL) "
      "AND i.item_name LIKE ?4 ESCAPE '\\'";
  const std::string pattern = likePattern(query.keyword);
  Page<ProductRow> page;
  {
    // The total counts all matches, not just the page, and so takes the same four parameters but
    // no limit.
    auto count = c.query("SELECT COUNT(*)" + where, userId, group, favoritesOnly ? 1 : 0, pattern);
    if (count.step()) page.total = count.int32(0);
  }
  // Pages count from 1: page 3 with 20 rows skips 40. The cast comes before the multiplication, so
  // a large page number does not overflow int. The first two columns are the product's own, which
  // is why readItem starts at 2.
  auto s = c.query(fmt::format("SELECT p.id, f.item_id IS NOT NULL, {}{}{} LIMIT ?5 OFFSET ?6", kItemColumns, where,
                               orderBy(query, " ORDER BY p.id")),
                   userId, group, favoritesOnly ? 1 : 0, pattern, query.pageSize,
                   static_cast<std::int64_t>(query.page - 1) * query.pageSize);
  while (s.step()) page.rows.push_back({s.int64(0), readItem(s, 2), s.int32(1) != 0});
  return page;
}

std::optional<ProductRow> Items::product(Connection& c, std::int64_t userId, std::int64_t shopId) {
  // The user affects only the favourite flag. A product is found whether or not this user has
  // marked it.
  auto s = c.query(fmt::format("SELECT p.id, f.item_id IS NOT NULL, {} FROM shop_products p JOIN items i ON "
                               "i.id = p.item_id LEFT JOIN favorites f ON f.item_id = i.id AND f.user_id = ?1 "
                               "WHERE p.id = ?2",
                               kItemColumns),
                   userId, shopId);
  if (!s.step()) return std::nullopt;
  return ProductRow{s.int64(0), readItem(s, 2), s.int32(1) != 0};
}

bool Items::inShop(Connection& c, std::int64_t itemId) {
  auto s = c.query("SELECT 1 FROM shop_products WHERE item_id = ?1", itemId);
  return s.step();
}

void Items::setFavorite(Connection& c, std::int64_t userId, std::int64_t itemId, bool favorite) {
  // Repeating a call does no harm: a second insert is ignored, and deleting a missing row changes
  // nothing.
  if (favorite) {
    c.run("INSERT OR IGNORE INTO favorites (user_id, item_id) VALUES (?1, ?2)", userId, itemId);
  } else {
    c.run("DELETE FROM favorites WHERE user_id = ?1 AND item_id = ?2", userId, itemId);
  }
}

namespace {

// These eight columns come before the item columns in each stack query, which is why readStack
// reads the item from index 8. Adding one here means moving that index.
constexpr const char* kStackColumns =
    "s.id, s.user_id, s.quantity, s.purchase, s.sell, s.harvest, s.created_at, s.updated_at";

StackRow readStack(Statement& s) {
  StackRow row;
  row.id = s.int64(0);
  row.userId = s.int64(1);
  row.quantity = s.int32(2);
  row.purchase = s.int32(3);
  row.sell = s.int32(4);
  row.harvest = s.int32(5);
  row.createdAt = s.int64(6);
  row.updatedAt = s.int64(7);
  row.item = readItem(s, 8);
  return row;
}

}  // namespace

Page<StackRow> Items::stacks(Connection& c, std::int64_t userId, const ListQuery& query, Shelf shelf) {
  // Stacks at zero are hidden. take leaves such rows in the table, where they keep their id and
  // their counters for the next add.
  const std::string where = fmt::format(
      " FROM storage s JOIN items i ON i.id = s.item_id WHERE s.user_id = ?1 AND s.quantity > 0 "
      "AND i.item_name LIKE ?2 ESCAPE '\\'{}",
      shelfFilter(shelf));
  const std::string pattern = likePattern(query.keyword);
  Page<StackRow> page;
  {
    auto count = c.query("SELECT COUNT(*)" + where, userId, pattern);
    if (count.step()) page.total = count.int32(0);
  }
  // ?1 and ?2 mean the same as in the count above, so the limit and the offset follow as ?3 and
  // ?4.
  auto s = c.query(fmt::format("SELECT {}, {}{}{} LIMIT ?3 OFFSET ?4", kStackColumns, kItemColumns, where,
                               orderBy(query, " ORDER BY s.id")),
                   userId, pattern, query.pageSize, static_cast<std::int64_t>(query.page - 1) * query.pageSize);
  while (s.step()) page.rows.push_back(readStack(s));
  return page;
}

// Unlike the list, this also finds a stack whose quantity is zero, so a caller must look at the
// quantity.
std::optional<StackRow> Items::stack(Connection& c, std::int64_t userId, std::int64_t storageId) {
  auto s = c.query(fmt::format("SELECT {}, {} FROM storage s JOIN items i ON i.id = s.item_id "
                               "WHERE s.id = ?1 AND s.user_id = ?2",
                               kStackColumns, kItemColumns),
                   storageId, userId);
  if (!s.step()) return std::nullopt;
  return readStack(s);
}

// add keeps one row for each user and item, so at most one stack can match. It too may be empty.
std::optional<StackRow> Items::stackOfItem(Connection& c, std::int64_t userId, std::int64_t itemId) {
  auto s = c.query(fmt::format("SELECT {}, {} FROM storage s JOIN items i ON i.id = s.item_id "
                               "WHERE s.item_id = ?1 AND s.user_id = ?2",
                               kStackColumns, kItemColumns),
                   itemId, userId);
  if (!s.step()) return std::nullopt;
  return readStack(s);
}

std::int64_t Items::add(Connection& c, std::int64_t userId, std::int64_t itemId, int quantity, std::int64_t now,
                        const char* reason) {
  // The counters say how the stack grew: bought, harvested or received otherwise.
  const int bought = std::string_view(reason) == "purchase" ? quantity : 0;
  // Any other reason raises the quantity but neither counter. A purchase of 3 on a stack of 5 with
  // 10 bought gives 8 in stock and 13 bought.
  const int harvested = std::string_view(reason) == "harvest" ? quantity : 0;
  auto s = c.query(
      "INSERT INTO storage (user_id, item_id, quantity, purchase, harvest, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6) ON CONFLICT (user_id, item_id) DO UPDATE SET "
      "quantity = quantity + excluded.quantity, purchase = purchase + excluded.purchase, "
      "harvest = harvest + excluded.harvest, updated_at = excluded.updated_at RETURNING id",
      userId, itemId, quantity, bought, harvested, now);
  // RETURNING gives the id whether the row was inserted or updated, so no row at all means that
  // the write failed.
  if (!s.step()) throw DbError("a storage stack was not written");
  return s.int64(0);
}

bool Items::take(Connection& c, std::int64_t userId, std::int64_t storageId, int quantity, std::int64_t now,
                 const char* reason) {
  // Only a sale raises the sell counter; other reasons just lower the quantity.
  const int sold = std::string_view(reason) == "sale" ? quantity : 0;
  // The test for enough stock sits inside the UPDATE, so checking and subtracting are one step and
  // the stock cannot fall below zero between them. Taking 5 from a stack of 3 matches no row.
  c.run("UPDATE storage SET quantity = quantity - ?3, sell = sell + ?4, updated_at = ?5 "
        "WHERE id = ?1 AND user_id = ?2 AND quantity >= ?3",
        storageId, userId, quantity, sold, now);
  // Must directly follow the update, since it reports on the latest statement. False means too
  // little stock, an unknown stack or another user's, without telling which.
  return c.changes() == 1;
}

std::optional<StackRow> Items::firstOfGroup(Connection& c, std::int64_t userId, std::string_view group) {
  // Empty stacks are skipped, so the result has at least one item to take. The lowest id wins,
  // which makes repeated calls use up one stack before the next.
  auto s = c.query(fmt::format("SELECT {}, {} FROM storage s JOIN items i ON i.id = s.item_id "
                               "WHERE s.user_id = ?1 AND i.shop_group = ?2 AND s.quantity > 0 ORDER BY s.id LIMIT 1",
                               kStackColumns, kItemColumns),
                   userId, group);
  if (!s.step()) return std::nullopt;
  return readStack(s);
}

}  // namespace ff::server
