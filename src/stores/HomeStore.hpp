#pragma once

#include "async/Task.hpp"
#include "net/HttpRequest.hpp"
#include "reactive/State.hpp"

#include <string>

namespace ff {

namespace engine {
class Preferences;
}

// The outcome of the home summary call. Its outcome is a plain bool and its message is spelled in
// lower case.
struct HomeState : reactive::State<reactive::props::StateName, reactive::props::PlainSuccess,
                                   reactive::props::Loading, reactive::props::LowerMessage> {
  using State::State;
};

// The home summary call. It builds its own request instead of going through the transport: only
// the Authorization header, no envelope, and a successful reply is not read; only failures are
// reported. The request runs on a curl pool of the store's own, which the frame loop drives through
// poll().
class HomeStore {
 public:
  // `baseUrl` is the API base address (ending with "/"); the access token is read from
  // `preferences` at each call.
  HomeStore(std::string baseUrl, engine::Preferences& preferences);
  HomeStore(const HomeStore&) = delete;
  HomeStore& operator=(const HomeStore&) = delete;

  void Home();

  // Moves the request forward; called once per frame.
  void poll() { pool_.poll(); }

  const HomeState& State = state_;

 private:
  async::Task<void> callHome(std::string url, std::string authorization);

  std::string baseUrl_;
  engine::Preferences& preferences_;
  HttpRequestPool pool_;  // outlives the lifetime below, which drops a request still on the wire
  reactive::Lifetime lifetime_;
  HomeState state_{lifetime_};
};

}  // namespace ff
