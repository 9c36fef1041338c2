#pragma once

#include "async/Task.hpp"
#include "reactive/State.hpp"

#include <string>

namespace ff {

class HttpTransport;
namespace engine {
class Preferences;
}

// The outcome of a sign-in; the signed-in account itself lives in the preference store.
struct LoginState : reactive::State<reactive::props::StateName, reactive::props::Success,
                                    reactive::props::Loading, reactive::props::Message> {
  using State::State;
};

// Exchanges the user name and password for the two tokens. A successful sign-in replaces every
// stored preference with the new account's user name, e-mail address and tokens.
class LoginStore {
 public:
  LoginStore(HttpTransport& http, engine::Preferences& preferences);
  LoginStore(const LoginStore&) = delete;
  LoginStore& operator=(const LoginStore&) = delete;

  // `email` is what the user typed into the user-name field; it is sent as the user name.
  async::Task<void> Login(std::string email, std::string password);
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();

  const LoginState& State = state_;

 private:
  HttpTransport& http_;
  engine::Preferences& preferences_;
  reactive::Lifetime lifetime_;
  LoginState state_{lifetime_};
};

}  // namespace ff
