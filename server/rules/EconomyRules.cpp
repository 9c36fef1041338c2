/*
 * Turns the client's sort names into enum values, multiplies prices without overflow and decides
 * whether an item's bonuses count. No state is shared, and bad input is refused with nullopt
 * instead of an exception.
 */
#include "rules/EconomyRules.hpp"

#include <limits>

namespace ff::server {

std::optional<SortField> EconomyRules::sortField(std::string_view text) {
  if (text == "ITEM_NAME") return SortField::ItemName;
  if (text == "PURCHASE_MONEY") return SortField::PurchaseMoney;
  if (text == "SUMMON_RATE") return SortField::SummonRate;
  if (text == "SALE_MONEY") return SortField::SaleMoney;
  return std::nullopt;
}

std::optional<SortOrder> EconomyRules::sortOrder(std::string_view text) {
  if (text == "ASC") return SortOrder::Asc;
  if (text == "DESC") return SortOrder::Desc;
  return std::nullopt;
}

std::optional<std::int64_t> EconomyRules::total(std::int64_t unitCents, int quantity) {
  if (unitCents < 0 || quantity < 0) return std::nullopt;
  // Dividing the limit by the quantity finds an overflow before the multiplication, where it would
  // be undefined behaviour. A quantity of 0 skips the division and gives a total of 0.
  if (quantity != 0 && unitCents > std::numeric_limits<std::int64_t>::max() / quantity) return std::nullopt;
  return unitCents * quantity;
}

bool EconomyRules::equippable(std::optional<int> hp, std::optional<int> attack, std::optional<int> defend,
                              std::optional<int> speed) {
  // A missing bonus counts as zero, while a negative one still counts as an effect.
  const auto gives = [](std::optional<int> bonus) { return bonus.value_or(0) != 0; };
  return gives(hp) || gives(attack) || gives(defend) || gives(speed);
}

}  // namespace ff::server
