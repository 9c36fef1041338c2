#include "stores/HomeStore.hpp"

#include "log/Log.hpp"
#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

HomeStore::HomeStore(HttpTransport& http) : http_(http) {}

void HomeStore::Home() {
  // HomeState's plain-bool Success and lower-case message are named here: a failure writes false
  // and "Connect Error" into them, a success leaves both as they were.
  action::start(action::Target{.lifetime = &lifetime_, .loading = &state_.Loading, .stateName = &state_.StateName}
                    .withPlainOutcome(state_.Success)
                    .withMessage(state_.message),
                {.phaseLabel = true,
                 .reset = action::Reset::None,
                 .resultCheck = false,
                 .failureText = action::FailureText::FixedNetworkError,
                 .otherFailures = action::Failures::Logged},
                [this] { return http_.GetRaw("home"); }, action::noData, "HomeStore.Home");
  log::debug("CALL Home IN STORE");
}

}  // namespace ff
