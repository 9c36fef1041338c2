/*
 * Converts the inventory's filter and sort members to and from their names, with one table per
 * enumeration serving both directions.
 */
#include "models/request/FilterAndSortInventory.hpp"

#include "models/request/EnumText.hpp"

namespace ff {
namespace {

// A new member needs a row here; without one toText returns an empty view and fromText rejects the
// name.
constexpr std::pair<FilterInventory, std::string_view> kFilterInventory[] = {
    {FilterInventory::ITEM_NAME, "ITEM_NAME"},
    {FilterInventory::PURCHASE_MONEY, "PURCHASE_MONEY"},
};
constexpr std::pair<SortInventory, std::string_view> kSortInventory[] = {{SortInventory::ASC, "ASC"},
                                                                         {SortInventory::DESC, "DESC"}};

}  // namespace

std::string_view toText(FilterInventory value) { return detail::enumToText(kFilterInventory, value); }
std::string_view toText(SortInventory value) { return detail::enumToText(kSortInventory, value); }
bool fromText(std::string_view text, FilterInventory& out) {
  return detail::enumFromText(kFilterInventory, text, out);
}
bool fromText(std::string_view text, SortInventory& out) { return detail::enumFromText(kSortInventory, text, out); }

}  // namespace ff
