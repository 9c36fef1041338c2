/*
 * Copies store values into text widgets from inside reactions. Every value is read with get() in
 * the body, which subscribes the reaction to it, so the text follows later changes without further
 * calls.
 */
#include "screens/BalanceReactions.hpp"

#include "reactive/Reaction.hpp"
#include "screens/NumberText.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/WalletStore.hpp"

#include <string>

namespace ff::screens {

void watchRank(RankUserStore& store, reactive::Lifetime& owner, const OutcomeView& view,
               engine::Handle<engine::Text> rankUser) {
  watchOutcome(store, owner, view, "rank user", [&store, rankUser] {
    // A null model leaves the text as it was.
    if (const Ref<RankUserModel>& rank = store.State.RankUser.get()) rankUser->setText(std::to_string(rank->rank));
  });
}

void watchWallet(WalletStore& store, reactive::Lifetime& owner, engine::Handle<engine::Text> coinNumber) {
  const WalletState& state = store.State;
  reactive::reaction(
      state.Lifetime(), owner,
      [&state, coinNumber] {
        // Success is optional, so both "no outcome yet" and false stop here and the old text
        // stays. Wallet is then unread in that run, so a change to Wallet alone does not queue the
        // reaction until a run gets past this line.
        if (state.Success.get() != true) return;
        if (const Ref<WalletModel>& wallet = state.Wallet.get()) coinNumber->setText(realText(wallet->balance));
      },
      nullptr, "walletState");
}

void watchWalletStorage(WalletStore& store, reactive::Lifetime& owner, const StorageTexts& texts) {
  const WalletStorageState& state = store.WalletStorageState;
  reactive::reaction(
      state.Lifetime(), owner,
      [&state, texts] {
        if (state.Success.get() != true) return;
        const Ref<WalletStorageModel>& storage = state.WalletStorage.get();
        if (!storage) return;
        if (texts.vexo) texts.vexo->setText(std::to_string(storage->totalVexo));
        if (texts.duska) texts.duska->setText(std::to_string(storage->totalDuska));
        if (texts.keys) texts.keys->setText(std::to_string(storage->keyPoint));
      },
      nullptr, "walletStorageState");
}

}  // namespace ff::screens
