/*
 * Posts the player's sign-out and records the outcome in one observable state; two small methods
 * let a screen empty that outcome and its failure text.
 */
#include "stores/SignOutStore.hpp"

#include "models/WireTypes.hpp"
#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

SignOutStore::SignOutStore(HttpTransport& http) : http_(http) {}

async::Task<void> SignOutStore::signOut() {
  // The options live in the coroutine's frame, so they stay valid while the run below is awaited.
  const action::Options options{.resultCheck = false,
                                .failureText = action::FailureText::FixedError,
                                .otherFailures = action::Failures::Dropped};
  // An empty parameter set: the body is {}.
  co_await action::run(
      action::on(state_), options, [this] { return http_.Post<RawJson>("user/signout", Parameters{}); },
      action::noData, "SignOutStore.signOut");
}

void SignOutStore::forgetSignOut() { state_.Success = std::nullopt; }

void SignOutStore::clearFailureText() { state_.Message = ""; }

}  // namespace ff
