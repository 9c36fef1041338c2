#pragma once

#include "async/Task.hpp"
#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

// The outcome of telling the server that the player signs out; it carries no data.
struct SignOutState : reactive::State<reactive::props::StateName, reactive::props::Success,
                                      reactive::props::Loading, reactive::props::Message> {
  using State::State;
};

// Tells the server that the player signs out. The server answers with the "logout" push, which is
// what empties the stored tokens and goes back to the login screen; until it arrives the client
// stays signed in, so a successful reply only reports that the server has been told.
class SignOutStore {
 public:
  explicit SignOutStore(HttpTransport& http);
  SignOutStore(const SignOutStore&) = delete;
  SignOutStore& operator=(const SignOutStore&) = delete;

  // Any reply the server accepted is a success, whatever it holds; a failed or refused request
  // reads "Error".
  async::Task<void> signOut();
  // Forgets a sign-out a screen has taken in, so that it is taken in once.
  void forgetSignOut();
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();

  const SignOutState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  SignOutState state_{lifetime_};
};

}  // namespace ff
