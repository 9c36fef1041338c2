#pragma once

#include "reactive/Lifetime.hpp"

#include <atomic>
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
// disconnected. A connection the broker drops (anything but a normal disconnection) is connected
// again once, at once; Disconnect and a normal close stay disconnected until the next Connect or
// an application resume. The broker publishes the will "0" on the state topic when the connection
// is lost without a clean disconnect.
//
// The library calls the connected, disconnected and message handlers on its own threads; they
// only talk to the client and parse, and hand everything else to the main thread.
class MqttTransport {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 1883;
    // Runs an action on the main thread (SyncContext.RunOnMainThread).
    std::function<void(std::function<void()>)> runOnMainThread;
  };

  MqttTransport(Options options, MqttTransportHandler& handler);
  MqttTransport(const MqttTransport&) = delete;
  MqttTransport& operator=(const MqttTransport&) = delete;
  // Closes the connection cleanly (no will) and waits for the library's threads to let go.
  ~MqttTransport();

  // Starts connecting with a new client (fire and forget).
  void Connect(std::string username, std::string password);
  // Disconnects cleanly, with the normal-disconnection reason.
  void Disconnect();
  // The application came back from the background: a client that exists and lost its
  // connection connects again with the last options.
  void onApplicationResumed();

  bool isConnected() const;
  std::string Username() const;
  // Ends with the transport: for subscriptions that call it.
  reactive::Lifetime& lifetime() { return lifetime_; }

 private:
  struct Session;
  void handleConnected(const std::shared_ptr<Session>& session);
  void handleDisconnected(const std::shared_ptr<Session>& session, bool normal);
  void startPingLoop(std::shared_ptr<Session> session);
  void reconnect(const std::shared_ptr<Session>& session);

  Options options_;
  MqttTransportHandler& handler_;
  // Guards `session_` between the main thread (Connect, Disconnect) and the library's threads.
  mutable std::mutex mutex_;
  std::shared_ptr<Session> session_;
  // Sessions replaced by a newer sign-in. They are kept until the transport goes, so that a client
  // is never destroyed on its own library thread by a handler holding the last reference.
  std::vector<std::shared_ptr<Session>> retired_;
  // Ends with the transport, taking its ping loops with it.
  reactive::Lifetime lifetime_;
};

}  // namespace ff
