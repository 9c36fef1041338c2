/*
 * Gathers the row-to-record conversions as static functions, so handlers call them without
 * creating an object. They read no database, clock or push channel: whatever a row lacks, such as
 * the current time or the online state, comes in as an argument.
 */
#pragma once

#include "models/AccountModels.hpp"
#include "models/FarmModels.hpp"
#include "models/ShopModels.hpp"
#include "models/WarriorModels.hpp"
#include "store/Farms.hpp"
#include "store/Items.hpp"
#include "store/Social.hpp"
#include "store/Users.hpp"
#include "store/Warriors.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace ff::server {

// Turns the server's rows into the wire records the client reads.
class Mappers {
 public:
  static DateTime time(std::int64_t unixSeconds);
  static std::string timeText(std::int64_t unixSeconds);

  static Ref<WarriorModel> warrior(const WarriorRow& row);
  static Ref<LandModel> plot(const PlotRow& plot, const LandRow& land, std::int64_t now);
  static Ref<ItemInventoryModel> inventoryItem(const ItemRow& item);
  static Ref<InventoryModel> stack(const StackRow& row);
  static Ref<ProductModel> product(const ProductRow& row);
  static Ref<Friend> friendship(const FriendRow& row, bool online);
  static Ref<WalletModel> wallet(const UserRow& user, const WalletRow& wallet);
  static Ref<ProfileModel> profile(const UserRow& user, int warriorCount, bool online);

  // Gives an empty list instead of a null Ref, so a page without rows still has a list to fill and
  // send.
  template <class T>
  static Ref<std::vector<Ref<T>>> list() {
    return std::make_shared<std::vector<Ref<T>>>();
  }
};

}  // namespace ff::server
