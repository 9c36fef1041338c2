/*
 * Tests the rules for chests, prices, sorting, equipping and the item catalogue as plain
 * functions, with no server or database. Chance is replaced by fixed numbers, and bad input is
 * expected to give an empty result instead of an exception.
 */
#include "FixedRandom.hpp"
#include "rules/Catalog.hpp"
#include "rules/ChestRules.hpp"
#include "rules/EconomyRules.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace ff::server {
namespace {

TEST(ChestRules, KeysAndTheDailyLimitBoundEveryOpening) {
  const ChestSpec& ruby = ChestRules::ruby();
  EXPECT_EQ(ChestRules::openable(ruby, 0, 0), 0);
  EXPECT_EQ(ChestRules::openable(ruby, ruby.keyNumber - 1, 0), 0);
  // The smaller of two bounds wins: the chests the keys can pay for, rounded down so that the odd
  // key is left over, and the openings left today.
  EXPECT_EQ(ChestRules::openable(ruby, ruby.keyNumber * 3 + 1, 0), 3);
  EXPECT_EQ(ChestRules::openable(ruby, 1'000'000, ruby.maxOpenDay - 2), 2) << "the day's limit caps open-all";
  // Three openings past the limit give 0, not -3.
  EXPECT_EQ(ChestRules::leftToday(ruby, ruby.maxOpenDay + 3), 0);
  EXPECT_GT(ChestRules::amethyst().keyNumber, ruby.keyNumber);
  EXPECT_EQ(ChestRules::byId(ChestRules::amethyst().id), &ChestRules::amethyst());
  EXPECT_EQ(ChestRules::byId(0), nullptr);
  // A day has 86400 seconds, so second 86399 is still in day 0.
  EXPECT_EQ(ChestRules::dayOf(86'399), 0);
  EXPECT_EQ(ChestRules::dayOf(86'400), 1);
}

TEST(ChestRules, RewardsAreCatalogueItemsInTheirQuantityRange) {
  for (const ChestSpec* chest : {&ChestRules::ruby(), &ChestRules::amethyst()}) {
    for (std::uint32_t roll = 0; roll < 100; ++roll) {
      // Each pass gives draw the same two numbers on every run, so a failure can be repeated.
      test::FixedRandom random({roll, roll * 7});
      const ChestDraw draw = ChestRules::draw(*chest, random);
      ASSERT_NE(Catalog::item(draw.itemCode), nullptr) << draw.itemCode;
      EXPECT_GE(draw.quantity, 1);
      EXPECT_LE(draw.quantity, 5);
    }
  }
}

TEST(EconomyRules, SortNamesPricesAndEquipping) {
  EXPECT_EQ(EconomyRules::sortField("PURCHASE_MONEY"), SortField::PurchaseMoney);
  EXPECT_EQ(EconomyRules::sortField("SALE_MONEY"), SortField::SaleMoney);
  // Names must match exactly, case included. Anything else gives nullopt, so request text never
  // becomes a sort column.
  EXPECT_EQ(EconomyRules::sortField("purchase_money"), std::nullopt);
  EXPECT_EQ(EconomyRules::sortField("id; DROP TABLE items"), std::nullopt);
  EXPECT_EQ(EconomyRules::sortOrder("DESC"), SortOrder::Desc);
  EXPECT_EQ(EconomyRules::sortOrder("desc"), std::nullopt);

  EXPECT_EQ(EconomyRules::total(250, 4), 1000);
  // Half the largest value times 3 would overflow, and the result is nullopt instead of a wrapped
  // number.
  EXPECT_EQ(EconomyRules::total(std::numeric_limits<std::int64_t>::max() / 2, 3), std::nullopt);
  EXPECT_EQ(EconomyRules::total(-1, 1), std::nullopt);

  // One value above zero is enough to equip an item; zeros and absent values count alike as
  // nothing.
  EXPECT_TRUE(EconomyRules::equippable(std::nullopt, 5, std::nullopt, 3));
  EXPECT_FALSE(EconomyRules::equippable(0, 0, 0, 0));
  EXPECT_FALSE(EconomyRules::equippable(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
  EXPECT_DOUBLE_EQ(EconomyRules::toMoney(250), 2.5);
}

TEST(Catalog, EveryShopGroupHasItemsWithPictureCodes) {
  std::set<std::string_view> groups;
  for (const auto& item : Catalog::items()) {
    EXPECT_TRUE(Catalog::knownGroup(item.shopGroup)) << item.itemCode;
    // A sale price above the purchase price would let players earn by buying and selling back.
    EXPECT_GE(item.purchaseCents, item.saleCents) << item.itemCode << " would sell above its price";
    if (item.inShop) groups.insert(item.shopGroup);
  }
  EXPECT_EQ(groups.size(), 6u);
  for (auto code : {Catalog::kSeedCode, Catalog::kGoodsCode, Catalog::kMoneyBagCode, Catalog::kZkCode,
                    Catalog::kEggPartCode, Catalog::kGen1EggCode, Catalog::kGen2EggCode}) {
    EXPECT_NE(Catalog::item(code), nullptr) << code;
  }
  // The plant refers to its seed and goods by code, so both must exist in the catalogue and be of
  // the matching kind.
  EXPECT_EQ(Catalog::item(Catalog::defaultPlant().seedCode)->kind, ItemKind::Seed);
  EXPECT_EQ(Catalog::item(Catalog::defaultPlant().goodsCode)->kind, ItemKind::Goods);
}

}  // namespace
}  // namespace ff::server
