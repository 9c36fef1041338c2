/*
 * Value records for shop rows, storage stacks, item details and friends, visited member by member
 * through fields(). List replies come as a page record that holds a total, the page position as
 * text and a shared list of shared rows; a stack in turn refers to its item. The list, a row and
 * an item can each be null, so code that walks down must check at each step. Several records
 * describe an item with nearly the same members but different types, and these decide whether a
 * missing number can be seen.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/Ref.hpp"
#include "models/WireTypes.hpp"

// Shop, inventory and friend wire records. Field names are the JSON keys, letter for
// letter (`purchasemoney` beside `saleMoney` in InventoryDetailModel is the game's spelling).
namespace ff {

// One row of the shop list.
struct ProductModel {
  int id = 0;
  int itemId = 0;
  std::string itemCode;
  std::string itemName;
  std::string shopGroup;
  std::string description;
  // Prices are float here, so compare sums with a tolerance: 0.1f added ten times does not give
  // exactly 1.
  float purchaseMoney = 0;
  float saleMoney = 0;
  DateTime createdAt;
  DateTime updatedAt;
  int isFavorite = 0;
  int itemNew = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("itemId", itemId);
    v("itemCode", itemCode);
    v("itemName", itemName);
    v("shopGroup", shopGroup);
    v("description", description);
    v("purchaseMoney", purchaseMoney);
    v("saleMoney", saleMoney);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
    v("isFavorite", isFavorite);
    v("itemNew", itemNew);
  }
  bool operator==(const ProductModel&) const = default;
};

// One page of shop rows; page and pageSize arrive as text.
struct DataShop {
  int total = 0;
  // Convert before calculating: as text, "10" sorts before "9". The initial value is an empty
  // string, which does not parse as a number.
  std::string page;
  std::string pageSize;
  // A null list and an empty one are different states, and total is a separate number that nothing
  // here ties to the length of the list.
  Ref<std::vector<Ref<ProductModel>>> data;

  template <class V>
  void fields(V& v) {
    v("total", total);
    v("page", page);
    v("pageSize", pageSize);
    v("data", data);
  }
};

// The item record inside ShopItemDetail (the game names the record like the field that holds it).
struct itemData {
  int id = 0;
  std::string itemCode;
  std::string itemName;
  int status = 0;
  int type = 0;
  int isPlant = 0;
  std::string photo;
  std::string description;
  float summonRateZk = 0;
  float summonRate = 0;
  float purchaseMoney = 0;
  float saleMoney = 0;
  int baseLevel = 0;
  // Plain ints, so a missing bonus ends up as 0 here. Use ItemInventoryModel where the difference
  // between missing and 0 matters.
  int baseHp = 0;
  int baseAttack = 0;
  int baseDefend = 0;
  int baseSpeed = 0;
  DateTime createdAt;
  DateTime updatedAt;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("itemCode", itemCode);
    v("itemName", itemName);
    v("status", status);
    v("type", type);
    v("isPlant", isPlant);
    v("photo", photo);
    v("description", description);
    v("summonRateZk", summonRateZk);
    v("summonRate", summonRate);
    v("purchaseMoney", purchaseMoney);
    v("saleMoney", saleMoney);
    v("baseLevel", baseLevel);
    v("baseHp", baseHp);
    v("baseAttack", baseAttack);
    v("baseDefend", baseDefend);
    v("baseSpeed", baseSpeed);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
  }
  bool operator==(const itemData&) const = default;
};

// The data of "shop/detail?id={0}".
struct ShopItemDetail {
  int id = 0;
  int itemId = 0;
  std::string itemCode;
  std::string itemName;
  std::string shopGroup;
  std::string description;
  float purchaseMoney = 0;
  float saleMoney = 0;
  DateTime createdAt;
  DateTime updatedAt;
  int isFavorite = 0;
  int itemNew = 0;
  // From here on the plain name means the member within this struct, which is why fields() below
  // can pass itemData directly; the type needs the ff:: prefix.
  Ref<ff::itemData> itemData;  // qualified: the member takes the record's name

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("itemId", itemId);
    v("itemCode", itemCode);
    v("itemName", itemName);
    v("shopGroup", shopGroup);
    v("description", description);
    v("purchaseMoney", purchaseMoney);
    v("saleMoney", saleMoney);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
    v("isFavorite", isFavorite);
    v("itemNew", itemNew);
    v("itemData", itemData);
  }
};

// The item inside InventoryModel and InventoryDetailModel. A missing bonus (no value) is kept apart
// from 0: the equip decision depends on it.
struct ItemInventoryModel {
  std::string itemCode;
  std::string itemName;
  int status = 0;
  int type = 0;
  int isPlant = 0;
  std::string photo;
  std::optional<float> summonRateZk;
  std::optional<float> summonRate;
  float purchaseMoney = 0;
  std::string description;
  // Test has_value() before using a bonus. value_or(0) would give 0 both for an empty optional and
  // for one that holds 0, and so lose the distinction.
  std::optional<float> baseHp;
  std::optional<float> baseAttack;
  std::optional<float> baseDefend;
  std::optional<float> baseSpeed;
  float saleMoney = 0;

  template <class V>
  void fields(V& v) {
    v("itemCode", itemCode);
    v("itemName", itemName);
    v("status", status);
    v("type", type);
    v("isPlant", isPlant);
    v("photo", photo);
    v("summonRateZk", summonRateZk);
    v("summonRate", summonRate);
    v("purchaseMoney", purchaseMoney);
    v("description", description);
    v("baseHp", baseHp);
    v("baseAttack", baseAttack);
    v("baseDefend", baseDefend);
    v("baseSpeed", baseSpeed);
    v("saleMoney", saleMoney);
  }
  bool operator==(const ItemInventoryModel&) const = default;
};

// One stack of items in the player's storage.
struct InventoryModel {
  int id = 0;
  int userId = 0;
  int itemId = 0;
  // purchase, sell and harvest are ints of the stack itself; the item's own prices are the float
  // members purchaseMoney and saleMoney behind the Ref.
  int purchase = 0;
  int sell = 0;
  int harvest = 0;
  int quantity = 0;
  // Check for null before reading a name or bonus. Stacks copied from one another point to the
  // same item object.
  Ref<ItemInventoryModel> item;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("userId", userId);
    v("itemId", itemId);
    v("purchase", purchase);
    v("sell", sell);
    v("harvest", harvest);
    v("quantity", quantity);
    v("item", item);
  }
};

// One page of storage stacks; page and pageSize arrive as text.
struct DataInventory {
  int total = 0;
  std::string page;
  std::string pageSize;
  // Rows are shared as well as the list, so copying the page does not copy the stacks.
  Ref<std::vector<Ref<InventoryModel>>> data;

  template <class V>
  void fields(V& v) {
    v("total", total);
    v("page", page);
    v("pageSize", pageSize);
    v("data", data);
  }
};

// The data of "storage/detail".
struct InventoryDetailModel {
  int id = 0;
  int userId = 0;
  int itemId = 0;
  int purchase = 0;
  int sell = 0;
  int harvest = 0;
  int quantity = 0;
  DateTime createdAt;
  DateTime updatedAt;
  // Empty means no deletion date; the two dates above have no such state.
  std::optional<DateTime> deletedAt;
  // Differs from purchaseMoney only in letter case, so reading accepts either spelling, while C++
  // code must use this one exactly. The item below has a purchaseMoney of its own, and nothing
  // here keeps the two equal.
  float purchasemoney = 0;
  float saleMoney = 0;
  Ref<ItemInventoryModel> item;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("userId", userId);
    v("itemId", itemId);
    v("purchase", purchase);
    v("sell", sell);
    v("harvest", harvest);
    v("quantity", quantity);
    v("createdAt", createdAt);
    v("updatedAt", updatedAt);
    v("deletedAt", deletedAt);
    v("purchasemoney", purchasemoney);
    v("saleMoney", saleMoney);
    v("item", item);
  }
};

// Declared beside InventoryDetailModel; no endpoint returns it.
struct ItemInventoryDetailModel {
  std::string itemCode;
  std::string itemName;
  int status = 0;
  int type = 0;
  int isPlant = 0;
  std::string photo;
  std::optional<float> summonRateZk;
  std::optional<float> summonRate;
  // Whole numbers here but float in ItemInventoryModel, so converting a price of 2.5 gives 2.
  int purchaseMoney = 0;
  int saleMoney = 0;

  template <class V>
  void fields(V& v) {
    v("itemCode", itemCode);
    v("itemName", itemName);
    v("status", status);
    v("type", type);
    v("isPlant", isPlant);
    v("photo", photo);
    v("summonRateZk", summonRateZk);
    v("summonRate", summonRate);
    v("purchaseMoney", purchaseMoney);
    v("saleMoney", saleMoney);
  }
  bool operator==(const ItemInventoryDetailModel&) const = default;
};

// The data of "storage/open-money-bag-mint".
struct OpenMoneyBagModel {
  // Stays 0 when the key is missing, which looks the same as a gift of 0.
  int zkGift = 0;

  template <class V>
  void fields(V& v) {
    v("zkGift", zkGift);
  }
  bool operator==(const OpenMoneyBagModel&) const = default;
};

// One friendship or friend request.
struct Friend {
  int id = 0;
  int userId = 0;
  std::string username;
  int friendId = 0;
  std::string friendName;
  // Date and status are both text here, unlike the DateTime and int members of those names' kind
  // in the item records; an empty string is the initial state of each.
  std::string acceptDate;
  std::string status;
  int isOnline = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("userId", userId);
    v("username", username);
    v("friendId", friendId);
    v("friendName", friendName);
    v("acceptDate", acceptDate);
    v("status", status);
    v("isOnline", isOnline);
  }
  bool operator==(const Friend&) const = default;
};

}  // namespace ff
