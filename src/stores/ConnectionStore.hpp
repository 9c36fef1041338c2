#pragma once

#include "net/HttpTransport.hpp"
#include "net/MqttTransport.hpp"
#include "net/ReconnectBackoff.hpp"
#include "reactive/State.hpp"

#include <functional>
#include <memory>

namespace ff {

// Whether the client can reach the game: requests that end without any answer from the server,
// and a push channel that has dropped, both make it "reconnecting" until they are back.
struct ConnectionState : reactive::State<> {
  using State::State;
  // The last request that ended got no answer from the server (no connection, a time-out).
  reactive::Observable<bool> RequestsFailing{this, false};
  // The push channel of the sign-in was lost or its attempts to connect fail.
  reactive::Observable<bool> PushDown{this, false};
  // Either of the two above.
  reactive::Observable<bool> Reconnecting{this, false};
  // How often both came back after either went: a screen reads its data again when it grows.
  reactive::Observable<int> Recoveries{this, 0};
};

// Keeps the connection state from the transport's request outcomes and the push channel's link
// (the composition root wires both here, on the main thread). While requests fail and the player
// does nothing, a light probe asks the server again after a back-off wait (1 s doubling to 60 s,
// in game time), so a server that comes back is noticed without a tap; nothing is asked while the
// server answers.
class ConnectionStore {
 public:
  // The path the probe asks for: the home summary, a small read without side effects.
  static constexpr const char* kProbePath = "home";

  // `random`: a uniform number in [0, 1), for the jitter of the probe's waits.
  ConnectionStore(HttpTransport& http, std::function<double()> random);
  ConnectionStore(const ConnectionStore&) = delete;
  ConnectionStore& operator=(const ConnectionStore&) = delete;

  // A request ended with an answer from the server (any answer, an error envelope too) or
  // without one.
  void requestEnded(HttpTransport::Reach reach);
  // The push channel connected, was lost (it tries again by itself), or was closed by a sign-out;
  // a closed channel is not a failure, and its end counts no recovery.
  void pushChanged(MqttTransport::Link link);

  const ConnectionState& State = state_;

 private:
  enum class Recovery { Counted, NotCounted };
  void settle(Recovery recovery);
  void startProbe();

  HttpTransport& http_;
  ReconnectBackoff backoff_;
  reactive::Lifetime lifetime_;
  ConnectionState state_{lifetime_};
  // The probe loop while it runs; it ends by itself once a request was answered.
  std::unique_ptr<reactive::Lifetime> probe_;
  bool probing_ = false;
};

}  // namespace ff
