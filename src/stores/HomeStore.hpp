#pragma once

#include "reactive/State.hpp"

namespace ff {

class HttpTransport;

// The outcome of the home summary call. Its outcome is a plain bool and its message is spelled in
// lower case.
struct HomeState : reactive::State<reactive::props::StateName, reactive::props::PlainSuccess,
                                   reactive::props::Loading, reactive::props::LowerMessage> {
  using State::State;
};

// The home summary call: a GET of "home" whose reply has no envelope. Only failures are reported;
// a successful reply is not read.
class HomeStore {
 public:
  explicit HomeStore(HttpTransport& http);
  HomeStore(const HomeStore&) = delete;
  HomeStore& operator=(const HomeStore&) = delete;

  void Home();

  const HomeState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  HomeState state_{lifetime_};
};

}  // namespace ff
