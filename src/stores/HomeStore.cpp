#include "stores/HomeStore.hpp"

#include "models/Config.hpp"
#include "log/Log.hpp"
#include "async/Spawn.hpp"
#include "engine/Preferences.hpp"
#include "stores/Action.hpp"

namespace ff {

HomeStore::HomeStore(std::string baseUrl, engine::Preferences& preferences)
    : baseUrl_(std::move(baseUrl)), preferences_(preferences) {}

void HomeStore::Home() {
  state_.Loading = true;
  state_.StateName = action::kLoadingLabel;
  async::spawn(lifetime_,
               callHome(baseUrl_ + "home", "Authorization: Bearer " + preferences_.getString(Config::ACCES_TOKEN_PREF)),
               "HomeStore.Home");
  log::debug("CALL Home IN STORE");
}

async::Task<void> HomeStore::callHome(std::string url, std::string authorization) {
  HttpRequest::Result result;
  try {
    HttpRequest request(pool_, HttpMethod::Get, std::move(url), {std::move(authorization)}, "");
    result = co_await request;
  } catch (const std::exception& error) {
    // A request that could not even be made counts as a failed connection.
    log::errorf("HomeStore.Home: {}", error.what());
  }
  state_.Loading = false;
  if (result.failed) {
    state_.Success = false;
    state_.message = action::kNetworkError;
  }
}

}  // namespace ff
