/*
 * Turns the command line into a ServerConfig, or into a message with a code: 0 for the help text,
 * 2 for a mistake. Defaults come from a fresh ServerConfig and are formatted into the help before
 * parsing overwrites them. CLI11 checks single values; parse() then checks what spans more than
 * one value, namely the listen address and the two MQTT switches. The default paths are also used
 * by ServerApp::open() when a path was left empty.
 */
#include "app/ServerConfig.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdlib>

namespace ff::server {

namespace {

// With HOME unset or empty the default paths become relative to the working directory, such as
// ./.local/share/farmfight-server/farmfight.db.
std::string home() {
  const char* value = std::getenv("HOME");
  return value != nullptr && *value != '\0' ? value : ".";
}

std::string xdg(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // Only an absolute path counts; an empty or relative value is ignored and the fallback under
  // home() is used. The fallback must start with a slash, since it is appended directly:
  // /home/player and /.local/state give /home/player/.local/state.
  if (value != nullptr && *value == '/') return value;
  return home() + fallback;
}

// "host:port" with a port from 0 (pick one) to 65535.
bool parseListen(const std::string& text, std::string& host, int& port) {
  // Splits at the last colon, so "::1:8080" gives host "::1" and port 8080. ":8080" is refused for
  // its empty host.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  try {
    std::size_t used = 0;
    const int value = std::stoi(text.substr(colon + 1), &used);
    // stoi stops at the first character that is no digit: for "80x" it uses 2 of 3 characters, and
    // the text is refused. "-1" and "65536" parse but fail the range.
    if (used != text.size() - colon - 1 || value < 0 || value > 65535) return false;
    // Written only after every check, so a refused text leaves host and port as they were.
    host = text.substr(0, colon);
    port = value;
    return true;
  } catch (const std::exception&) {
    // stoi throws when there are no digits, as in "host:", or when the number does not fit an int.
    return false;
  }
}

// Carries no config, so a caller must look at the optional before using it.
ServerConfigResult failure(const std::string& text) {
  return ServerConfigResult{std::nullopt, 2, "farmfight-server: " + text + "\nRun with --help for the flags.\n"};
}

}  // namespace

std::string ServerConfig::defaultDbPath() {
  return xdg("XDG_DATA_HOME", "/.local/share") + "/farmfight-server/farmfight.db";
}

std::string ServerConfig::defaultBrokerDir() { return xdg("XDG_STATE_HOME", "/.local/state") + "/farmfight-server/broker"; }

// The pointers borrow from args, which outlives the call. The first element is taken as the
// program name, as in main(), and is not parsed as a flag.
ServerConfigResult ServerConfigParser::parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return parse(static_cast<int>(argv.size()), argv.data());
}

ServerConfigResult ServerConfigParser::parse(int argc, const char* const* argv) {
  ServerConfig config;
  CLI::App cli{"farmfight-server: the development game server of farmfight"};
  cli.name("farmfight-server");
  // Starts as the default address, so parseListen() below handles a given and an omitted --listen
  // alike.
  std::string listen = fmt::format("{}:{}", config.host, config.port);
  std::string cost = "moderate";
  // Two separate flags, so that giving both can be told from giving one.
  bool mqtt = false;
  bool noMqtt = false;
  // Each option shows its own value word and says its default in its description, so every list
  // of values is printed once.
  cli.add_option("--listen", listen,
                 fmt::format("Address to serve the API on; port 0 picks a free one (default {})", listen))
      ->option_text("HOST:PORT");
  // When dbPath stays empty, ServerApp::open() fills in the same default that the help shows.
  cli.add_option("--db", config.dbPath, fmt::format("SQLite database file (default {})", ServerConfig::defaultDbPath()))
      ->option_text("FILE");
  cli.add_flag("--seed-demo", config.seedDemo, "Make the demo account \"demo\" (password printed at start)");
  // The environment keeps the password out of the process list, where every local user can read it.
  cli.add_option("--demo-password", config.demoPassword,
                 "Password of the demo account; better passed in FARMFIGHT_DEMO_PASSWORD, which other users "
                 "cannot read from the process list (default a new random one)")
      ->envname("FARMFIGHT_DEMO_PASSWORD")
      ->option_text("TEXT");
  cli.add_option("--mqtt-host", config.mqttHost, fmt::format("MQTT broker host (default {})", config.mqttHost))
      ->option_text("HOST");
  cli.add_option("--mqtt-port", config.mqttPort, fmt::format("MQTT broker port, 1 to 65535 (default {})", config.mqttPort))
      ->check(CLI::Range(1, 65535))
      ->option_text("PORT");
  // Left empty, it makes ServerApp::open() read admin.credentials in the default broker folder.
  cli.add_option("--mqtt-admin-file", config.mqttAdminFile,
                 fmt::format("The broker admin login that start-broker.sh writes (default {}/admin.credentials)",
                             ServerConfig::defaultBrokerDir()))
      ->option_text("FILE");
  cli.add_flag("--mqtt", mqtt, "Publish push messages through the MQTT broker (the default)");
  cli.add_flag("--no-mqtt", noMqtt, "Run without a broker: no push messages");
  cli.add_option("--password-cost", cost, "Argon2id cost: moderate, interactive or min for tests (default moderate)")
      ->check(CLI::IsMember({"moderate", "interactive", "min"}))
      ->option_text("COST");
  // Range includes both ends. A value outside it, here and in the options below, surfaces as a
  // ParseError and ends in failure().
  cli.add_option("--http-threads", config.httpThreads,
                 fmt::format("HTTP worker threads: requests answered at once, 2 to 1024 (default {})", config.httpThreads))
      ->check(CLI::Range(2, 1024))
      ->option_text("N");
  cli.add_option("--http-request-seconds", config.httpRequestSeconds,
                 fmt::format("Seconds a client has to send a whole request from its first byte, 1 to 3600 (default {})",
                             config.httpRequestSeconds))
      ->check(CLI::Range(1, 3600))
      ->option_text("N");
  cli.add_option("--http-idle-seconds", config.httpIdleSeconds,
                 fmt::format("Seconds a connection may wait for its next request, 1 to 3600 (default {})",
                             config.httpIdleSeconds))
      ->check(CLI::Range(1, 3600))
      ->option_text("N");
  cli.add_option("--http-max-requests", config.httpRequestsPerConnection,
                 fmt::format("Requests answered on one connection before it closes, 1 to 1000000 (default {})",
                             config.httpRequestsPerConnection))
      ->check(CLI::Range(1, 1'000'000))
      ->option_text("N");
  cli.add_option("--http-max-connections", config.httpMaxConnections,
                 fmt::format("Connections open at once; more are turned away, 1 to 100000 (default {})",
                             config.httpMaxConnections))
      ->check(CLI::Range(1, 100'000))
      ->option_text("N");
  // Checked on its own; it is not compared with --http-max-connections.
  cli.add_option("--http-peer-connections", config.httpMaxConnectionsPerPeer,
                 fmt::format("Connections open at once from one address, 1 to 100000 (default {})",
                             config.httpMaxConnectionsPerPeer))
      ->check(CLI::Range(1, 100'000))
      ->option_text("N");
  // The upper end is one year, 8760 hours. ServerApp::open() multiplies by 3600, and the resulting
  // 31,536,000 seconds still fit a 32-bit int.
  cli.add_option("--token-hours", config.tokenLifetimeHours,
                 fmt::format("Hours an access token stays valid, 1 to 8760 (default {})", config.tokenLifetimeHours))
      ->check(CLI::Range(1, 24 * 365))
      ->option_text("N");
  cli.add_option("--growth-scale", config.growthScale,
                 "Multiplies every plant's growth time, for tests and short demos, 0.001 to 1000 (default 1)")
      ->check(CLI::Range(0.001, 1000.0))
      ->option_text("FACTOR");
  // The match is exact, so "Debug" is refused.
  cli.add_option("--log-level", config.logLevel, fmt::format("debug, info, warn or error (default {})", config.logLevel))
      ->check(CLI::IsMember({"debug", "info", "warn", "error"}))
      ->option_text("LEVEL");
  // These are the variables read by home() and xdg(); a new one there belongs in this text too.
  cli.footer(
      "Environment:\n"
      "  XDG_DATA_HOME, XDG_STATE_HOME, HOME\n"
      "                              where the default database and broker admin file are");
  // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would be
  // reported as a mistake with code 2.
  try {
    cli.parse(argc, const_cast<char**>(argv));
  } catch (const CLI::CallForHelp&) {
    return ServerConfigResult{std::nullopt, 0, cli.help()};
  } catch (const CLI::ParseError& error) {
    return failure(error.what());
  }
  if (!parseListen(listen, config.host, config.port)) {
    return failure(fmt::format("--listen wants host:port, not \"{}\"", listen));
  }
  // Refused rather than letting one win, since the next line looks at noMqtt alone. For the same
  // reason --mqtt by itself only confirms the default.
  if (mqtt && noMqtt) return failure("--mqtt and --no-mqtt contradict each other");
  config.mqttEnabled = !noMqtt;
  // The IsMember check has already limited cost to its three words, and the default is one of
  // them, so no unknown word arrives here.
  PasswordHasher::parseCost(cost, config.passwordCost);
  return ServerConfigResult{config, 0, {}};
}

}  // namespace ff::server
