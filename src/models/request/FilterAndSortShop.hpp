#pragma once

#include <optional>
#include <string>
#include <string_view>

// The shop's filter-and-sort query record and its two sort enumerations. Built by the
// shop screen and turned into query parameters by ShopStore; never sent as JSON.
namespace ff {

// Sort fields of the shop; each member's name is the text sent as "sortField".
enum class FilterShop { ITEM_NAME = 0, PURCHASE_MONEY = 1, SUMMON_RATE = 2, SALE_MONEY = 3 };
// Sort directions of the shop; each member's name is the text sent as "sortType".
enum class SortShop { ASC = 0, DESC = 1 };

std::string_view toText(FilterShop value);
std::string_view toText(SortShop value);
// Exact (case-sensitive) member name; false and `out` untouched on anything else.
bool fromText(std::string_view text, FilterShop& out);
bool fromText(std::string_view text, SortShop& out);

struct FilterAndSortShop {
  std::optional<std::string> group;    // shop group code; none for all groups
  std::optional<std::string> sort;     // display text of the sort entry; none for the server's order
  std::optional<std::string> keyWord;  // search text; none for no search ("" is an empty keyword)
  int page = 1;
  int pageSize = 200;
  int favorite = -1;  // 1 restricts the list to the wish list

  template <class V>
  void fields(V& v) {
    v("group", group);
    v("sort", sort);
    v("keyWord", keyWord);
    v("page", page);
    v("pageSize", pageSize);
    v("favorite", favorite);
  }
  bool operator==(const FilterAndSortShop&) const = default;
};

}  // namespace ff
