/*
 * Reads the wallet and the stored currencies with two separate GETs. Each has a state of its own,
 * so the loading flag or failure of one read does not overwrite the other's.
 */
#include "stores/WalletStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

WalletStore::WalletStore(HttpTransport& http) : http_(http) {}

void WalletStore::getWallet(bool showLoading) {
  action::start(action::on(state_),
                {.phaseLabel = true, .showLoading = showLoading, .otherFailures = action::Failures::Logged},
                [this] { return http_.Get<WalletModel>("wallet/detail"); },
                [this](const Ref<WalletModel>& wallet) { state_.Wallet = wallet; }, "WalletStore.getWallet");
}

void WalletStore::getWalletStorage() {
  action::start(action::on(walletStorageState_), {.otherFailures = action::Failures::Logged},
                [this] { return http_.Get<WalletStorageModel>("wallet/storage"); },
                [this](const Ref<WalletStorageModel>& storage) { walletStorageState_.WalletStorage = storage; },
                "WalletStore.getWalletStorage");
}

// Touches only the storage state; a failure text left by getWallet stays in State.
void WalletStore::clearStorageFailureText() { walletStorageState_.Message = ""; }

}  // namespace ff
