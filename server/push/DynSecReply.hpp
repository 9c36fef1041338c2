#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ff::server {

// The broker's answer on "$CONTROL/dynamic-security/v1/response" to one message of commands
// sent by MqttPush: the message's correlation and each command's error text in order.
struct DynSecReply {
  std::string correlation;
  std::vector<std::string> errors;

  // Nothing for an answer that is not ours or not JSON.
  static std::optional<DynSecReply> parse(std::string_view payload);
};

}  // namespace ff::server
