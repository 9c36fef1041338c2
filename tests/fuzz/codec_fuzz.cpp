// libFuzzer target for the JSON codec: an input is decoded as the reply envelope of one wire record
// (its first byte picks which). A decode either succeeds or throws DecodeError (anything else escaping is a finding), and a
// decoded value must encode to JSON that decodes again to the same JSON (a fixed point). The redaction
// helper, which sees every reply body in debug logs, runs on each input too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "models/AccountModels.hpp"
#include "models/FarmModels.hpp"
#include "models/LoginModels.hpp"
#include "models/ShopModels.hpp"
#include "models/WarriorModels.hpp"
#include "models/request/FilterAndSortInventory.hpp"
#include "models/request/FilterAndSortShop.hpp"
#include "models/HttpTransportResponse.hpp"
#include "json/Codec.hpp"

namespace {

using namespace ff;

template <class T>
void roundTrip(std::string_view text) {
  HttpTransportResponse<T> first;
  try {
    json::decodeInto(text, first);
  } catch (const json::DecodeError&) {
    return;
  }
  std::string once = json::encode(first);
  HttpTransportResponse<T> second;
  try {
    json::decodeInto(once, second);
  } catch (const json::DecodeError& e) {
    std::fprintf(stderr, "re-decoding our own output failed: %s\n%s\n", e.what(), once.c_str());
    std::abort();
  }
  std::string twice = json::encode(second);
  if (twice != once) {
    std::fprintf(stderr, "encode/decode is not a fixed point:\n%s\n%s\n", once.c_str(), twice.c_str());
    std::abort();
  }
}

using Check = void (*)(std::string_view);

template <class... T>
std::vector<Check> checks() {
  return {&roundTrip<T>...};
}

// Every wire record type (lists as the envelope's list payload), plus the
// request records and the value types.
const std::vector<Check>& allChecks() {
  static const std::vector<Check> list = [] {
    std::vector<std::vector<Check>> groups = {
        checks<BaseResponse, ProfileModel, WalletModel, WalletStorageModel, userWalletModel, UpgradeLevelUserModel,
               RankUserModel>(),
        checks<LandModel, DataLandModel, LandWeatherModel, TimeToHavestModel, QuantityHavestModel, PlantModel,
               std::vector<Ref<SettingMapModel>>, RankUserLandModel, UserlandInRankModel, DetailWareHouseModel,
               OpenEggGen2Model, storageCraftEgg, CraftEgg1FeeModel, CraftEgg1Model, RewardListChestModel, ChestModel,
               std::vector<Ref<OpenChestModel>>>(),
        checks<WarriorModel, std::vector<Ref<WarriorModel>>, EnemyModel, ResultOneBattle, BattleOneModel,
               ResultAllBattle, BattleAllModel, HistoryMatchModel, DataHistoryMatch, RankWarriorModel, EquipItemModel,
               std::vector<Ref<ItemCharacterModel>>>(),
        checks<ProductModel, DataShop, itemData, ShopItemDetail, ItemInventoryModel, InventoryModel, DataInventory,
               InventoryDetailModel, ItemInventoryDetailModel, OpenMoneyBagModel, std::vector<Ref<Friend>>>(),
        checks<LoginData, UserInfo, FilterAndSortShop, FilterAndSortInventory, int, std::string, BigInteger, RawJson,
               DateTime, std::vector<std::optional<float>>>(),
    };
    std::vector<Check> flat;
    for (auto& g : groups) flat.insert(flat.end(), g.begin(), g.end());
    return flat;
  }();
  return list;
}

}  // namespace

// The first byte picks the record type (so that one input costs one decode and the fuzzer can keep a
// type while it mutates the text); the rest is the reply body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  (void)json::redactSecrets(text);
  const auto& list = allChecks();
  list[data[0] % list.size()](text);
  return 0;
}

