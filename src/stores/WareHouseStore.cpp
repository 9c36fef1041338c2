/*
 * Reads the two farm stocks and a detail record from one endpoint, with the query naming the kind
 * of stock. Each read has its own state, so goods and seeds load, fail and are cleared
 * independently.
 */
#include "stores/WareHouseStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

namespace {

constexpr auto kLogged = action::Failures::Logged;

// One kind of stock, first page only: "goods" or "seed".
Parameters stockQuery(const char* kind) { return Parameters{}.add("page", 1).add("pageSize", 100).add("isPlant", kind); }

}  // namespace

WareHouseStore::WareHouseStore(HttpTransport& http) : http_(http) {}

// Keeps only the row list of the answer, not the page record around it. With 130 stacks of goods,
// the query for page 1 of 100 leaves 30 out.
void WareHouseStore::getWareHouseGood(bool showLoading) {
  action::start(action::on(state_), {.showLoading = showLoading, .otherFailures = kLogged},
                [this] { return http_.Get<DataInventory>("storage/warehouse", stockQuery("goods")); },
                [this](const Ref<DataInventory>& page) { state_.ListInventory = page->data; },
                "WareHouseStore.getWareHouseGood");
}

void WareHouseStore::getWareHouseSeed(bool showLoading) {
  action::start(action::on(wareHouseSeedState_), {.showLoading = showLoading, .otherFailures = kLogged},
                [this] { return http_.Get<DataInventory>("storage/warehouse", stockQuery("seed")); },
                [this](const Ref<DataInventory>& page) { wareHouseSeedState_.ListInventory = page->data; },
                "WareHouseStore.getWareHouseSeed");
}

// Sends the same seed query as getWareHouseSeed, but reads the answer as a DetailWareHouseModel
// and keeps it whole.
void WareHouseStore::getItemWareHouseDetail() {
  action::start(action::on(detailWareHouseState_), {.otherFailures = kLogged},
                [this] { return http_.Get<DetailWareHouseModel>("storage/warehouse", stockQuery("seed")); },
                [this](const Ref<DetailWareHouseModel>& detail) { detailWareHouseState_.detailWarehouse = detail; },
                "WareHouseStore.getItemWareHouseDetail");
}

void WareHouseStore::clearGoodsFailureText() { state_.Message = ""; }
void WareHouseStore::clearSeedFailureText() { wareHouseSeedState_.Message = ""; }

}  // namespace ff
