/*
 * Holds the items, the plant and the shop groups as compile-time tables and answers lookups by
 * scanning them. Callers get views, pointers and references into these tables, which stay valid
 * for the whole run and need no lock, as nothing changes them.
 */
#include "rules/Catalog.hpp"

#include <array>

namespace ff::server {

namespace {

using std::nullopt;

// Rows are filled by position in the order of ItemSpec: after the kind come the purchase and sale
// prices, the summon rate, hit points, attack, defence, speed, then inShop and itemNew. The array
// size has to follow the number of rows: an extra row does not compile, while a missing one leaves
// an entry with an empty code. A nullopt means the item has no such value, which differs from 0:
// the skill book has no hit points or defence entry, but gives 5 attack and 3 speed.
constexpr std::array<ItemSpec, 14> kItems{{
    {"HAT_GIONG", "Sunwheat Seeds", "BAG", "Seeds for one plot of sunwheat.", ItemKind::Seed, 250, 100,
     nullopt, 0, 0, 0, 0, true, false},
    {"SEED_WORLD", "Sunwheat Sheaf", "BAG", "Harvested sunwheat, ready for the market.", ItemKind::Goods, 500, 300,
     nullopt, 0, 0, 0, 0, true, false},
    {"TUI_TIEN", "Money Bag", "BAG", "Open it for a handful of ZK tokens.", ItemKind::Other, 4000, 1500, nullopt, 0,
     0, 0, 0, true, true},
    {"ZK", "ZK Token", "BAG", "A token of the realm, found in money bags.", ItemKind::Other, 1000, 500, nullopt, 0,
     0, 0, 0, false, false},
    {"VEXO", "Vexo Draught", "ENERGY", "Recharges a tired warrior's energy.", ItemKind::Other, 1500, 600, nullopt,
     0, 0, 0, 0, true, false},
    {"DU_SA_KA", "Duska Tonic", "ENERGY", "A strong tonic: recharges a warrior's energy.", ItemKind::Other, 2500,
     1000, nullopt, 0, 0, 0, 0, true, true},
    {"SKILL_BOOK", "Skill Book", "BOOK", "Battle lore: more attack and speed.", ItemKind::Other, 6000, 2500, 0.15,
     nullopt, 5, nullopt, 3, true, false},
    {"BLUE_STONE", "Blue Stone", "GEM_STONE", "A calm stone that hardens the skin.", ItemKind::Other, 3000, 1200,
     0.2, 0, 0, 4, 0, true, false},
    {"DA_VANG", "Gold Stone", "GEM_STONE", "A warm stone full of life.", ItemKind::Other, 4500, 1800, 0.1, 20, 0, 0,
     0, true, false},
    {"DA_DO", "Red Stone", "GEM_STONE", "A fierce stone for a fierce strike.", ItemKind::Other, 5000, 2000, 0.08, 0,
     8, 0, 0, true, false},
    {"BNB", "Warrior Banner", "WARRIOR", "Carried into battle: more defence and hit points.", ItemKind::Other,
     8000, 3200, 0.05, 30, 0, 6, 0, true, true},
    {"GEN1", "Egg Fragment", "EGG", "Five fragments make a first-generation egg.", ItemKind::Other, 1200, 500, 0.3,
     0, 0, 0, 0, true, false},
    {"GEN1_EGG", "First-Generation Egg", "EGG", "Can be sent to the market.", ItemKind::Other, 9000, 4000, nullopt,
     0, 0, 0, 0, false, false},
    {"GEN2", "Second-Generation Egg", "EGG", "Open it to hatch a new warrior.", ItemKind::Other, 15000, 6000, 0.5,
     0, 0, 0, 0, true, true},
}};

// The seed and goods codes must name rows of kItems. The prices 250 and 300 equal the seeds'
// purchase price and the sheaf's sale price there, but are separate numbers: changing one leaves
// the other as it was.
constexpr PlantDef kDefaultPlant{"SUNWHEAT", "Sunwheat", "A golden grain that ripens in two minutes.",
                                 "HAT_GIONG", "SEED_WORLD", 10, 120, 250, 300, 20};

// A group used by a new item must be added here too, or knownGroup() will deny it.
constexpr std::array<std::string_view, 6> kGroups{"BAG", "ENERGY", "BOOK", "GEM_STONE", "WARRIOR", "EGG"};

}  // namespace

std::span<const ItemSpec> Catalog::items() { return kItems; }

// Codes match exactly, case included; an unknown code gives nullptr, so callers must test the
// result.
const ItemSpec* Catalog::item(std::string_view code) {
  for (const auto& item : kItems) {
    if (item.itemCode == code) return &item;
  }
  return nullptr;
}

const PlantDef& Catalog::defaultPlant() { return kDefaultPlant; }

bool Catalog::knownGroup(std::string_view group) {
  for (auto known : kGroups) {
    if (known == group) return true;
  }
  return false;
}

}  // namespace ff::server
