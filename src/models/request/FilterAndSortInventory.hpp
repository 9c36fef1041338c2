#pragma once

#include <optional>
#include <string>
#include <string_view>

// The inventory's filter-and-sort query record and its two sort enumerations. Built by
// the inventory screen and turned into query parameters by InventoryStore; never sent as JSON.
namespace ff {

// Sort fields declared for the inventory (the store also sends SUMMON_RATE and SALE_MONEY).
enum class FilterInventory { ITEM_NAME = 0, PURCHASE_MONEY = 1 };
// Sort directions of the inventory.
enum class SortInventory { ASC = 0, DESC = 1 };

std::string_view toText(FilterInventory value);
std::string_view toText(SortInventory value);
// Exact (case-sensitive) member name; false and `out` untouched on anything else.
bool fromText(std::string_view text, FilterInventory& out);
bool fromText(std::string_view text, SortInventory& out);

struct FilterAndSortInventory {
  std::optional<std::string> sort;     // display text of the sort entry; none for the server's order
  std::optional<std::string> keyWord;  // search text; none for no search ("" is an empty keyword)
  int page = 1;
  int pageSize = 200;

  template <class V>
  void fields(V& v) {
    v("sort", sort);
    v("keyWord", keyWord);
    v("page", page);
    v("pageSize", pageSize);
  }
  bool operator==(const FilterAndSortInventory&) const = default;
};

}  // namespace ff
