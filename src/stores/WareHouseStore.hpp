#pragma once

#include "models/FarmModels.hpp"
#include "models/ShopModels.hpp"
#include "reactive/State.hpp"

#include <vector>

namespace ff {

class HttpTransport;

// The three warehouse objects start with a failed outcome (false, not empty) and no message, so a
// panel that reacts at once shows no error and draws nothing.
using WareHouseCommonProps = reactive::State<reactive::props::Success, reactive::props::Loading,
                                             reactive::props::Message>;

// The stacks of goods (harvested produce).
struct WareHouseGoodState : WareHouseCommonProps {
  explicit WareHouseGoodState(reactive::Lifetime& lifetime) : State(lifetime) { Success = false; }
  reactive::Observable<Ref<std::vector<Ref<InventoryModel>>>> ListInventory{this};
};
// The stacks of seeds.
struct WareHouseSeedState : WareHouseCommonProps {
  explicit WareHouseSeedState(reactive::Lifetime& lifetime) : State(lifetime) { Success = false; }
  reactive::Observable<Ref<std::vector<Ref<InventoryModel>>>> ListInventory{this};
};
struct DetailItemWareHouseState : WareHouseCommonProps {
  explicit DetailItemWareHouseState(reactive::Lifetime& lifetime) : State(lifetime) { Success = false; }
  reactive::Observable<Ref<DetailWareHouseModel>> detailWarehouse{this};
};

// The farm's two stocks, read at loading and on the server's "reloadWarehouse" push. Only the first
// 100 stacks of each kind are read. Failures of the store's own code are logged.
class WareHouseStore {
 public:
  explicit WareHouseStore(HttpTransport& http);
  WareHouseStore(const WareHouseStore&) = delete;
  WareHouseStore& operator=(const WareHouseStore&) = delete;

  void getWareHouseGood(bool showLoading);
  void getWareHouseSeed(bool showLoading);
  void getItemWareHouseDetail();
  // Empty the failure text of a stock read once the warehouse panel has shown it.
  void clearGoodsFailureText();
  void clearSeedFailureText();

  const WareHouseGoodState& State = state_;
  const ff::WareHouseSeedState& WareHouseSeedState = wareHouseSeedState_;
  const DetailItemWareHouseState& DetailWareHouseState = detailWareHouseState_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  WareHouseGoodState state_{lifetime_};
  ff::WareHouseSeedState wareHouseSeedState_{lifetime_};
  DetailItemWareHouseState detailWareHouseState_{lifetime_};
};

}  // namespace ff
