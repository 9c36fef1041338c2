#pragma once

#include "rules/RandomSource.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace ff::server {

enum class SortField { ItemName, PurchaseMoney, SummonRate, SaleMoney };
enum class SortOrder { Asc, Desc };

// Prices, quantities, sorting, eggs and money bags.
class EconomyRules {
 public:
  static constexpr int kMaxQuantity = 999;
  static constexpr int kMaxPageSize = 500;
  static constexpr int kPartsPerEgg = 5;
  static constexpr std::int64_t kCraftFeeCents = 5000;
  static constexpr int kMoneyBagMinZk = 5;
  static constexpr int kMoneyBagMaxZk = 50;

  // The names the client sends as "sortField" and "sortType"; nullopt for anything else.
  static std::optional<SortField> sortField(std::string_view text);
  static std::optional<SortOrder> sortOrder(std::string_view text);

  // unit × quantity, or nullopt when it would not fit.
  static std::optional<std::int64_t> total(std::int64_t unitCents, int quantity);

  static int moneyBagZk(RandomSource& random) { return random.between(kMoneyBagMinZk, kMoneyBagMaxZk); }

  // Whether an item with these bonuses gives a warrior anything when worn.
  static bool equippable(std::optional<int> hp, std::optional<int> attack, std::optional<int> defend,
                         std::optional<int> speed);

  static double toMoney(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }
};

}  // namespace ff::server
