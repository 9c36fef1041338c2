#pragma once

#include <string>

namespace ff::server {

// The server's own broker admin login, read from the file scripts/broker/start-broker.sh writes
// at the broker's first start ("username=..." and "password=..." lines, mode 0600).
struct BrokerCredentials {
  std::string username;
  std::string password;

  // Throws std::runtime_error with a readable message when the file is missing, readable by
  // others or incomplete.
  static BrokerCredentials load(const std::string& path);
};

}  // namespace ff::server
