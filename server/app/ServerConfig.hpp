#pragma once

#include "accounts/PasswordHasher.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ff::server {

// Everything the server is told at start-up (command line, with defaults).
struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0 picks a free port
  std::string dbPath;
  bool seedDemo = false;
  std::optional<std::string> demoPassword;
  bool mqttEnabled = true;
  std::string mqttHost = "127.0.0.1";
  int mqttPort = 1883;
  std::string mqttAdminFile;
  PasswordHasher::Cost passwordCost = PasswordHasher::Cost::Moderate;
  int httpThreads = 96;
  // What one HTTP client may take (see HttpLimits): the seconds a request may take to arrive from
  // its first byte, the seconds a connection may sit idle, the answers per connection, and the
  // connections open at once in all and from one address.
  int httpRequestSeconds = 5;
  int httpIdleSeconds = 10;
  int httpRequestsPerConnection = 1000;
  int httpMaxConnections = 512;
  int httpMaxConnectionsPerPeer = 256;
  int dbConnections = 16;
  long long tokenLifetimeHours = 24 * 30;
  // Multiplies every plant's growth time, so tests and short demos need not wait minutes for a crop.
  double growthScale = 1;
  std::string logLevel = "info";

  // The database file under $XDG_DATA_HOME (or ~/.local/share) when --db is not given.
  static std::string defaultDbPath();
  // The admin credentials file under $XDG_STATE_HOME when --mqtt-admin-file is not given; the same
  // place run.sh starts the broker in.
  static std::string defaultBrokerDir();
};

// The outcome of reading the command line: a configuration to run with, or an exit status with the
// text to print (the help on standard output, or what was wrong on standard error).
struct ServerConfigResult {
  std::optional<ServerConfig> config;
  int exitStatus = 0;
  std::string output;
};

// Reads farmfight-server's flags; the help names the program, not the path it was started by.
class ServerConfigParser {
 public:
  static ServerConfigResult parse(int argc, const char* const* argv);
  static ServerConfigResult parse(const std::vector<std::string>& args);
};

}  // namespace ff::server
