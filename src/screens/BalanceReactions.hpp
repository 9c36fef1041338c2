#pragma once

#include "engine/Handle.hpp"
#include "engine/Text.hpp"
#include "reactive/Lifetime.hpp"
#include "screens/OptionalWidget.hpp"
#include "screens/OutcomeReaction.hpp"

namespace ff {
class RankUserStore;
class WalletStore;
}  // namespace ff

// The reactions by which the home and arena screens show the player's rank and balances, each
// registered on its state object's lifetime and on the screen's (`owner`), in the order the screen
// creates them. None has an error handler: an error inside one is logged with its name.
namespace ff::screens {

// "rank user": `rankUser` shows the rank in decimal; failures go to the error dialog (watchOutcome).
void watchRank(RankUserStore& store, reactive::Lifetime& owner, const OutcomeView& view,
               engine::Handle<engine::Text> rankUser);

// "walletState": after a successful read `coinNumber` shows the balance as its shortest decimal
// text. A failure shows nothing.
void watchWallet(WalletStore& store, reactive::Lifetime& owner, engine::Handle<engine::Text> coinNumber);

// The storage totals a screen shows; the ones it leaves out are skipped.
struct StorageTexts {
  OptionalWidget<engine::Text> vexo;
  OptionalWidget<engine::Text> duska;
  OptionalWidget<engine::Text> keys;
};

// "walletStorageState": after a successful read the given texts show the totals in decimal. A
// failure shows nothing.
void watchWalletStorage(WalletStore& store, reactive::Lifetime& owner, const StorageTexts& texts);

}  // namespace ff::screens
