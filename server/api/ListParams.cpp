/*
 * Collects paging, sorting and search parameters into one ListQuery, filling in a page and page
 * size where none was sent and refusing sort names the rules do not know.
 */
#include "api/ListParams.hpp"

#include "http/ApiError.hpp"

#include <fmt/format.h>

namespace ff::server {

ListQuery ListParams::read(const RequestParams& params, int defaultPageSize) {
  ListQuery query;
  query.page = static_cast<int>(params.optionalInt("page", 1, 1000000).value_or(1));
  // defaultPageSize does not pass through the range check, so callers must keep it within 1 to
  // kMaxPageSize themselves.
  query.pageSize =
      static_cast<int>(params.optionalInt("pageSize", 1, EconomyRules::kMaxPageSize).value_or(defaultPageSize));
  const auto field = params.optionalText("sortField", 32);
  const auto order = params.optionalText("sortType", 8);
  if (field) {
    query.sortField = EconomyRules::sortField(*field);
    if (!query.sortField) {
      throw ApiError(code::kBadRequest,
                     fmt::format("Unknown sortField \"{}\": use ITEM_NAME, PURCHASE_MONEY, SUMMON_RATE or SALE_MONEY",
                                 *field));
    }
  }
  // Without sortType the query keeps the order that ListQuery starts with.
  if (order) {
    const auto parsed = EconomyRules::sortOrder(*order);
    if (!parsed) throw ApiError(code::kBadRequest, fmt::format("Unknown sortType \"{}\": use ASC or DESC", *order));
    query.sortOrder = *parsed;
  }
  query.keyword = params.optionalText("keyword", 100);
  return query;
}

}  // namespace ff::server
