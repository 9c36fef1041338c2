#pragma once

#include "push/BrokerCredentials.hpp"
#include "push/PushChannel.hpp"

#include <mqtt/async_client.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ff::server {

// The push channel through a mosquitto broker with the dynamic-security plugin. The server holds
// one admin connection: it publishes commands, administers player logins through
// "$CONTROL/dynamic-security/v1" and follows "users/+/state" to know who is online.
class MqttPush final : public PushChannel {
 public:
  MqttPush(std::string host, int port, BrokerCredentials admin);
  ~MqttPush() override;

  // Connects and gives the server's own login the right to publish player commands; throws
  // std::runtime_error when the broker cannot be reached within `wait`.
  void start(std::chrono::milliseconds wait);

  void publish(const std::string& username, std::string_view method) override;
  bool grantLogin(const std::string& username, const std::string& password) override;
  void revokeLogin(const std::string& username) override;
  bool isOnline(const std::string& username) const override;

  // The JSON command message the client parses: {"pattern": ..., "data": {"method": ..., "data": ""}}.
  static std::string commandMessage(std::string_view method);

 private:
  struct Command;
  // Sends dynamic-security commands in one message and waits for the broker's answers; the
  // result holds each command's error text ("" when it worked), or nothing on a time-out.
  std::optional<std::vector<std::string>> administer(const std::vector<Command>& commands,
                                                     std::chrono::milliseconds wait = std::chrono::seconds(5));
  void onMessage(mqtt::const_message_ptr message);

  std::string host_;
  int port_;
  BrokerCredentials admin_;
  std::unique_ptr<mqtt::async_client> client_;

  std::mutex repliesMutex_;
  std::condition_variable repliesArrived_;
  std::map<std::string, std::vector<std::string>> replies_;
  long long nextCorrelation_ = 0;

  mutable std::mutex onlineMutex_;
  std::set<std::string> online_;
};

}  // namespace ff::server
