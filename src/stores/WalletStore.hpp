#pragma once

#include "models/AccountModels.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

struct WalletState : reactive::State<reactive::props::StateName, reactive::props::Success,
                                     reactive::props::Loading, reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<WalletModel>> Wallet{this};
};

struct WalletStorageState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                            reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<WalletStorageModel>> WalletStorage{this};
};

// The player's wallet and stored currencies and keys, read at loading and on the server's reload
// pushes. Failures of the store's own code are logged rather than left to escape.
class WalletStore {
 public:
  explicit WalletStore(HttpTransport& http);
  WalletStore(const WalletStore&) = delete;
  WalletStore& operator=(const WalletStore&) = delete;

  // A push-triggered reload passes false, so no busy indicator appears for it.
  void getWallet(bool showLoading);
  void getWalletStorage();
  // Empties the storage's failure text once a screen has shown it, so it is not shown twice.
  void clearStorageFailureText();

  const WalletState& State = state_;
  const ff::WalletStorageState& WalletStorageState = walletStorageState_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  WalletState state_{lifetime_};
  ff::WalletStorageState walletStorageState_{lifetime_};
};

}  // namespace ff
