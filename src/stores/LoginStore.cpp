#include "stores/LoginStore.hpp"

#include "models/Config.hpp"
#include "log/Log.hpp"
#include "engine/Preferences.hpp"
#include "models/LoginModels.hpp"
#include "net/HttpTransport.hpp"
#include "json/Encode.hpp"
#include "stores/Action.hpp"

namespace ff {

LoginStore::LoginStore(HttpTransport& http, engine::Preferences& preferences)
    : http_(http), preferences_(preferences) {}

async::Task<void> LoginStore::Login(std::string email, std::string password) {
  // A refusal reads "Error": the server's, or a reply without the account or the token, which
  // cannot be stored (the previous sign-in stays as it was). A server that cannot be reached or
  // whose reply cannot be read (an error status, a page that is no envelope, half a body) reads
  // "Connect Error", which the login screen shows apart. The log says which it was. Other failures
  // are dropped and leave the outcome empty.
  const action::Options options{
      .resultCheck = action::check([](const LoginData& login) { return login.userInfo && !login.accessToken.empty(); },
                                   "the reply holds no account or no access token"),
      .failureText = action::FailureText::FixedErrorNetworkApart,
      .otherFailures = action::Failures::Dropped,
      .logFailure = true};
  auto call = [&]() -> async::Task<Ref<LoginData>> {
    Parameters parameters;
    parameters.add("username", email).add("password", password);
    Ref<LoginData> loginData = co_await http_.Post<LoginData>("auth/login", std::move(parameters));
    log::debug("loginData: " + (loginData ? json::encodeForLog(*loginData) : std::string("null")));
    co_return loginData;
  };
  auto write = [&](const Ref<LoginData>& loginData) {
    preferences_.deleteAll();
    preferences_.setString(Config::USER_USERNAME, loginData->userInfo->username);
    preferences_.setString(Config::USER_EMAIL, loginData->userInfo->email);
    preferences_.setString(Config::ACCES_TOKEN_PREF, loginData->accessToken);
    preferences_.setString(Config::REFRESH_TOKEN_PREF, loginData->refreshToken);
  };
  co_await action::run(action::on(state_), options, call, write, "LoginStore.Login");
}

void LoginStore::clearFailureText() { state_.Message = ""; }

}  // namespace ff
