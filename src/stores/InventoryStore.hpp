#pragma once

#include "models/ShopModels.hpp"
#include "models/WarriorModels.hpp"
#include "models/request/FilterAndSortInventory.hpp"
#include "reactive/State.hpp"

#include <vector>

namespace ff {

class HttpTransport;

using InventoryCommonProps = reactive::State<reactive::props::Success, reactive::props::Loading,
                                             reactive::props::Message>;

// One page of the player's storage and the number of stacks in all.
struct InventoryState : reactive::State<reactive::props::StateName, reactive::props::Success,
                                        reactive::props::Loading, reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<std::vector<Ref<InventoryModel>>>> ListInventory{this};
  reactive::Observable<int> Total{this, 0};
};
// One stack, and its item apart (the item of the last InventoryDetail).
struct InventoryDetailState : InventoryCommonProps {
  using State::State;
  reactive::Observable<Ref<InventoryDetailModel>> InventoryDetail{this};
  reactive::Observable<Ref<ItemInventoryModel>> ItemInventoryDetail{this};
};
// The items equipped on one warrior.
struct ItemCharacterState : InventoryCommonProps {
  using State::State;
  reactive::Observable<Ref<std::vector<Ref<ItemCharacterModel>>>> ListCharacterItem{this};
};
struct OpenMoneyBagState : InventoryCommonProps {
  using State::State;
  reactive::Observable<Ref<OpenMoneyBagModel>> moneyBag{this};
};

// The calls of the player's storage. Selling goes through the shop, equipping through the warrior
// store and the eggs through the egg store.
class InventoryStore {
 public:
  explicit InventoryStore(HttpTransport& http);
  InventoryStore(const InventoryStore&) = delete;
  InventoryStore& operator=(const InventoryStore&) = delete;

  // Remembers the record itself (not a copy) as CurrentFilterAndSortInventory before asking, so a
  // pushed reload repeats the screen's latest choices. No record asks with the defaults.
  void getInventory(Ref<FilterAndSortInventory> filterAndSortInventory, bool showLoading);
  void getDetailInventory(int id, bool showLoading);
  void getItemCharacter(int uniqueNumber, bool showLoading);
  void openMoneyBagMint(int storageId);

  // Empty the failure text of each state object once a screen has shown it.
  void clearListFailureText();
  void clearDetailFailureText();
  void clearItemCharacterFailureText();
  void clearMoneyBagFailureText();
  // Forget the outcome of a detail or a money bag a screen has shown, so it is shown once.
  void forgetDetailOutcome();
  void forgetMoneyBagOutcome();

  const InventoryState& State = state_;
  const ff::InventoryDetailState& InventoryDetailState = inventoryDetailState_;
  const ff::ItemCharacterState& ItemCharacterState = itemCharacterState_;
  const ff::OpenMoneyBagState& OpenMoneyBagState = openMoneyBagState_;
  // The record of the most recent list request; null before the first one.
  const Ref<FilterAndSortInventory>& CurrentFilterAndSortInventory = currentFilterAndSortInventory_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  InventoryState state_{lifetime_};
  ff::InventoryDetailState inventoryDetailState_{lifetime_};
  ff::ItemCharacterState itemCharacterState_{lifetime_};
  ff::OpenMoneyBagState openMoneyBagState_{lifetime_};
  Ref<FilterAndSortInventory> currentFilterAndSortInventory_;
};

}  // namespace ff
