/*
 * Maps the shop's filter and sort members to names and back through two constant tables, searched
 * row by row.
 */
#include "models/request/FilterAndSortShop.hpp"

#include "models/request/EnumText.hpp"

namespace ff {
namespace {

// These names must match the query texts exactly, since toText returns them unchanged. The views
// refer to string literals, so they stay valid after the call.
constexpr std::pair<FilterShop, std::string_view> kFilterShop[] = {
    {FilterShop::ITEM_NAME, "ITEM_NAME"},
    {FilterShop::PURCHASE_MONEY, "PURCHASE_MONEY"},
    {FilterShop::SUMMON_RATE, "SUMMON_RATE"},
    {FilterShop::SALE_MONEY, "SALE_MONEY"},
};
constexpr std::pair<SortShop, std::string_view> kSortShop[] = {{SortShop::ASC, "ASC"}, {SortShop::DESC, "DESC"}};

}  // namespace

std::string_view toText(FilterShop value) { return detail::enumToText(kFilterShop, value); }
std::string_view toText(SortShop value) { return detail::enumToText(kSortShop, value); }
bool fromText(std::string_view text, FilterShop& out) { return detail::enumFromText(kFilterShop, text, out); }
bool fromText(std::string_view text, SortShop& out) { return detail::enumFromText(kSortShop, text, out); }

}  // namespace ff
