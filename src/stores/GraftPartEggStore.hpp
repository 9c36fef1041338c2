#pragma once

#include "models/AccountModels.hpp"
#include "models/FarmModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

using EggCommonProps = reactive::State<reactive::props::Success, reactive::props::Loading, reactive::props::Message>;

// The storage entry after crafting an egg.
struct GraftPartEggState : EggCommonProps {
  using State::State;
  reactive::Observable<Ref<CraftEgg1Model>> craftEgg1{this};
};
// The warrior that hatched from a generation-2 egg.
struct OpenEggGen2State : EggCommonProps {
  using State::State;
  reactive::Observable<Ref<OpenEggGen2Model>> openEggGen2{this};
};
// The crafting fee and the stock of egg parts.
struct CraftEggOpenFeeState : EggCommonProps {
  using State::State;
  reactive::Observable<Ref<CraftEgg1FeeModel>> craftEgg1Fee{this};
};
// The transfer reports only through Success and Message; transferEgg1 is never written.
struct TransferEgg1State : EggCommonProps {
  using State::State;
  reactive::Observable<Ref<BaseResponse>> transferEgg1{this};
};

// Egg crafting, the opening of a generation-2 egg and the transfer of a generation-1 egg to the
// market. The fee read and the opening read false, not empty, while they run.
class GraftPartEggStore {
 public:
  explicit GraftPartEggStore(HttpTransport& http);
  GraftPartEggStore(const GraftPartEggStore&) = delete;
  GraftPartEggStore& operator=(const GraftPartEggStore&) = delete;

  void getCraftEggOpenFee();
  void graftPartEgg(int itemId);
  void openEggGen2(int storageId);
  void transferEggGen1(int storageId);

  // Empty the failure text of a crafting, an opening or a transfer once a screen has shown it.
  void clearCraftingFailureText();
  void clearOpenEggFailureText();
  void clearTransferFailureText();
  // Forget a crafting, an opened egg or a transfer a screen has taken in, so it is taken in once.
  void forgetCrafting();
  void forgetOpenedEgg();
  void forgetTransfer();

  const GraftPartEggState& State = state_;
  const ff::OpenEggGen2State& OpenEggGen2State = openEggGen2State_;
  const ff::CraftEggOpenFeeState& CraftEggOpenFeeState = craftEggOpenFeeState_;
  const ff::TransferEgg1State& TransferEgg1State = transferEgg1State_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  GraftPartEggState state_{lifetime_};
  ff::OpenEggGen2State openEggGen2State_{lifetime_};
  ff::CraftEggOpenFeeState craftEggOpenFeeState_{lifetime_};
  ff::TransferEgg1State transferEgg1State_{lifetime_};
};

}  // namespace ff
