/*
 * Checks plain record behaviour without any JSON: copying a warrior, the defaults of the shop and
 * inventory filters, and the conversion of filter and sort enumerations to and from text. toText
 * and fromText must agree on the exact member names.
 */
#include <gtest/gtest.h>

#include "models/WarriorModels.hpp"
#include "models/request/FilterAndSortInventory.hpp"
#include "models/request/FilterAndSortShop.hpp"

namespace ff {
namespace {

TEST(WarriorModel, ShallowCopyIsANewRecordWithEveryFieldCopied) {
  WarriorModel w;
  w.id = 12;
  w.uniqueNumber = "10293847";
  w.heroName = "Dion";
  w.isDefault = 1;
  w.createdAt = DateTime::fromText("2024-01-12T10:00:00.000Z");
  Ref<WarriorModel> copy = w.ShallowCopy();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), &w);
  // Equality of the records and inequality of the addresses together prove a real copy; the rename
  // below then shows that the source is not shared.
  EXPECT_EQ(*copy, w);
  copy->heroName = "Renamed";
  EXPECT_EQ(w.heroName, "Dion");
}

TEST(FilterAndSort, Defaults) {
  FilterAndSortShop shop;
  // Unset choices are empty optionals, so they cannot be mistaken for the first enumerator.
  EXPECT_EQ(shop.group, std::nullopt);
  EXPECT_EQ(shop.sort, std::nullopt);
  EXPECT_EQ(shop.keyWord, std::nullopt);
  EXPECT_EQ(shop.page, 1);
  EXPECT_EQ(shop.pageSize, 200);
  EXPECT_EQ(shop.favorite, -1);
  FilterAndSortInventory inventory;
  EXPECT_EQ(inventory.sort, std::nullopt);
  EXPECT_EQ(inventory.keyWord, std::nullopt);
  EXPECT_EQ(inventory.page, 1);
  EXPECT_EQ(inventory.pageSize, 200);
}

TEST(FilterAndSort, EnumerationTextsAreTheirMemberNames) {
  EXPECT_EQ(toText(FilterShop::ITEM_NAME), "ITEM_NAME");
  EXPECT_EQ(toText(FilterShop::PURCHASE_MONEY), "PURCHASE_MONEY");
  EXPECT_EQ(toText(FilterShop::SUMMON_RATE), "SUMMON_RATE");
  EXPECT_EQ(toText(FilterShop::SALE_MONEY), "SALE_MONEY");
  EXPECT_EQ(toText(SortShop::ASC), "ASC");
  EXPECT_EQ(toText(SortShop::DESC), "DESC");
  EXPECT_EQ(toText(FilterInventory::ITEM_NAME), "ITEM_NAME");
  EXPECT_EQ(toText(FilterInventory::PURCHASE_MONEY), "PURCHASE_MONEY");
  EXPECT_EQ(toText(SortInventory::DESC), "DESC");
  // The numeric values are fixed too, so inserting or reordering enumerators breaks this test.
  EXPECT_EQ(static_cast<int>(FilterShop::SALE_MONEY), 3);
  EXPECT_EQ(static_cast<int>(SortInventory::DESC), 1);

  FilterShop f = FilterShop::ITEM_NAME;
  EXPECT_TRUE(fromText("SALE_MONEY", f));
  EXPECT_EQ(f, FilterShop::SALE_MONEY);
  // Matching is case-sensitive, and a failed conversion leaves the output as it was: f still holds
  // SALE_MONEY from the call before.
  EXPECT_FALSE(fromText("sale_money", f));
  EXPECT_EQ(f, FilterShop::SALE_MONEY);
  FilterInventory fi = FilterInventory::ITEM_NAME;
  // SUMMON_RATE belongs to the shop filter only, so the inventory overload refuses it.
  EXPECT_FALSE(fromText("SUMMON_RATE", fi));
  SortInventory si = SortInventory::ASC;
  EXPECT_TRUE(fromText("DESC", si));
  EXPECT_EQ(si, SortInventory::DESC);
  // Starts from the other value, so the check passes only if fromText really writes its result.
  SortShop ss = SortShop::DESC;
  EXPECT_TRUE(fromText("ASC", ss));
  EXPECT_EQ(ss, SortShop::ASC);
}

}  // namespace
}  // namespace ff
