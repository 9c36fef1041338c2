#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ff::server {

// Kinds of stock: harvested goods and seeds live in the warehouse, everything else in the inventory.
enum class ItemKind { Other = 0, Goods = 1, Seed = 2 };

struct ItemSpec {
  std::string_view itemCode;
  std::string_view itemName;
  std::string_view shopGroup;  // "BAG", "ENERGY", "BOOK", "GEM_STONE", "WARRIOR" or "EGG"
  std::string_view description;
  ItemKind kind;
  std::int64_t purchaseCents;
  std::int64_t saleCents;
  std::optional<double> summonRate;
  std::optional<int> baseHp;
  std::optional<int> baseAttack;
  std::optional<int> baseDefend;
  std::optional<int> baseSpeed;
  bool inShop;
  bool itemNew;
};

struct PlantDef {
  std::string_view plantCode;
  std::string_view plantName;
  std::string_view description;
  std::string_view seedCode;
  std::string_view goodsCode;
  int harvestQuantity;
  int timeMaturitySeconds;
  int purchase;
  int sell;
  int expPoint;
};

// The game's fixed item and plant list; the database is filled from it at every start, so new
// items appear without a migration.
class Catalog {
 public:
  static constexpr std::string_view kSeedCode = "HAT_GIONG";
  static constexpr std::string_view kGoodsCode = "SEED_WORLD";
  static constexpr std::string_view kMoneyBagCode = "TUI_TIEN";
  static constexpr std::string_view kZkCode = "ZK";
  static constexpr std::string_view kEggPartCode = "GEN1";
  static constexpr std::string_view kGen1EggCode = "GEN1_EGG";
  static constexpr std::string_view kGen2EggCode = "GEN2";
  static constexpr std::string_view kEnergyGroup = "ENERGY";

  static std::span<const ItemSpec> items();
  static const ItemSpec* item(std::string_view code);
  static const PlantDef& defaultPlant();
  static bool knownGroup(std::string_view group);
};

}  // namespace ff::server
