#pragma once

#include "net/ReconnectBackoff.hpp"
#include "reactive/Lifetime.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mqtt {
class async_client;
class connect_options;
}  // namespace mqtt

namespace ff {

class MqttTransportHandler;

// The push channel: one MQTT 5 connection to the game's broker per sign-in.
//
// Not connected -> connecting (Connect) -> connected: subscribed to "users/<name>/general",
// marked online on "users/<name>/state", pinging "system/call" every 30 s of game time ->
// disconnected. Every connection has one ping loop, which ends when that connection does.
//
// While signed in, the channel comes back by itself: a connection the broker drops (anything but
// a normal disconnection) is connected again at once, and every failed attempt, the first
// Connect's too, is tried again after a back-off wait (ReconnectBackoff: 1 s doubling to 60 s,
// with jitter) measured in game time on the frame loop, like the pings. Each success subscribes
// again and marks the user online again. A login the broker refuses is not tried again. A
// resume tries at once when the connection is lost. A normal close by the broker stays
// disconnected until the next Connect or resume. Disconnect ends the sign-in: nothing connects
// again (no wait, no resume) until the next Connect, since the server has revoked the token. The
// broker publishes the will "0" on the state topic when the connection is lost without a clean
// disconnect.
//
// The library calls the connected, disconnected and message handlers on its own threads; they
// only talk to the client and parse, and hand everything else to the main thread. Connect
// attempts are made on the main thread, one at a time.
class MqttTransport {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 1883;
    // Runs an action on the main thread (SyncContext.RunOnMainThread).
    std::function<void(std::function<void()>)> runOnMainThread;
    // A uniform number in [0, 1) for the jitter of the waits between attempts (the engine's
    // seedable source); a source of the transport's own when not given.
    std::function<double()> random;
  };

  // The link of the current sign-in, as the main thread learns of it: connected; lost, or an
  // attempt failed (it is tried again by itself); closed by Disconnect.
  enum class Link { Connected, Lost, Closed };

  MqttTransport(Options options, MqttTransportHandler& handler);
  MqttTransport(const MqttTransport&) = delete;
  MqttTransport& operator=(const MqttTransport&) = delete;
  // Closes the connection cleanly (no will) and waits for the library's threads to let go.
  ~MqttTransport();

  // Starts connecting with a new client (fire and forget).
  void Connect(std::string username, std::string password);
  // Disconnects cleanly, with the normal-disconnection reason, and ends the sign-in.
  void Disconnect();
  // The application came back from the background: a client of the current sign-in that lost its
  // connection connects again with the last options.
  void onApplicationResumed();

  bool isConnected() const;
  // Told on the main thread of every change of the link; one observer, set once by the
  // composition root.
  void onLinkChanged(std::function<void(Link)> observer) { linkChanged_ = std::move(observer); }
  std::string Username() const;
  // Ends with the transport: for subscriptions that call it.
  reactive::Lifetime& lifetime() { return lifetime_; }

 private:
  struct Session;
  void handleConnected(const std::shared_ptr<Session>& session);
  void handleDisconnected(const std::shared_ptr<Session>& session, bool normal);
  static Options withDefaults(Options options);
  // Main thread: waits out the back-off in game time, then attempts again.
  void scheduleRetry(const std::shared_ptr<Session>& session);
  void startPingLoop(const std::shared_ptr<Session>& session, std::uint64_t connection);
  // Main thread: starts connecting unless the client is connected or already trying.
  void attempt(const std::shared_ptr<Session>& session);
  // Any thread: runs `action` on the main thread, unless the transport has gone by then.
  void handOver(std::function<void()> action);
  // Main thread: tells the observer.
  void report(Link link);
  bool isCurrent(const std::shared_ptr<Session>& session) const;

  Options options_;
  MqttTransportHandler& handler_;
  // Guards `session_` between the main thread (Connect, Disconnect) and the library's threads.
  mutable std::mutex mutex_;
  std::shared_ptr<Session> session_;
  // Sessions replaced by a newer sign-in. They are kept until the transport goes, so that a client
  // is never destroyed on its own library thread by a handler holding the last reference.
  std::vector<std::shared_ptr<Session>> retired_;
  // Ends with the transport, taking its ping loop and its wait before the next attempt with it.
  reactive::Lifetime lifetime_;
  // Main thread: the ping loop of one connection (the `pingConnection_`-th of `pingSession_`). It
  // ends when that connection drops or a newer one starts its own, so one loop pings at a time.
  std::unique_ptr<reactive::Lifetime> pingLoop_;
  const Session* pingSession_ = nullptr;
  std::uint64_t pingConnection_ = 0;
  // Main thread: the waits between failed attempts of the current sign-in, and the wait under way.
  ReconnectBackoff backoff_;
  std::unique_ptr<reactive::Lifetime> retryWait_;
  // Work handed to the main thread looks at this to find out whether the transport is still there.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::function<void(Link)> linkChanged_;
};

}  // namespace ff
