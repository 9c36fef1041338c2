// farmfight-server: the development game server for the farmfight client.

#include "app/ServerApp.hpp"
#include "app/ServerConfig.hpp"
#include "log/Log.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <future>
#include <pthread.h>
#include <thread>

namespace {

// "host:port" with a port from 0 (pick one) to 65535.
bool parseListen(const std::string& text, std::string& host, int& port) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  try {
    std::size_t used = 0;
    const int value = std::stoi(text.substr(colon + 1), &used);
    if (used != text.size() - colon - 1 || value < 0 || value > 65535) return false;
    host = text.substr(0, colon);
    port = value;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ff::server::ServerConfig config;
  CLI::App cli{"farmfight-server: the development game server of farmfight"};
  std::string listen = "127.0.0.1:8080";
  std::string cost = "moderate";
  cli.add_option("--listen", listen, "Address to serve the API on (host:port; port 0 picks one)")
      ->capture_default_str();
  cli.add_option("--db", config.dbPath, "SQLite database file")->default_str(ff::server::ServerConfig::defaultDbPath());
  cli.add_flag("--seed-demo", config.seedDemo, "Make the demo account \"demo\" (password printed at start)");
  cli.add_option("--demo-password", config.demoPassword, "Password of the demo account (default: a random one)");
  cli.add_option("--mqtt-host", config.mqttHost, "MQTT broker host")->capture_default_str();
  cli.add_option("--mqtt-port", config.mqttPort, "MQTT broker port")->check(CLI::Range(1, 65535))->capture_default_str();
  cli.add_option("--mqtt-admin-file", config.mqttAdminFile, "The broker admin login written by start-broker.sh")
      ->default_str(ff::server::ServerConfig::defaultBrokerDir() + "/admin.credentials");
  cli.add_flag("--mqtt,!--no-mqtt", config.mqttEnabled, "Run without a broker: no push messages");
  cli.add_option("--password-cost", cost, "Argon2id cost: moderate, interactive or min (tests)")
      ->check(CLI::IsMember({"moderate", "interactive", "min"}))
      ->capture_default_str();
  cli.add_option("--http-threads", config.httpThreads, "HTTP worker threads (one per open connection)")
      ->check(CLI::Range(2, 1024))
      ->capture_default_str();
  cli.add_option("--token-hours", config.tokenLifetimeHours, "Hours an access token stays valid")
      ->check(CLI::Range(1, 24 * 365))
      ->capture_default_str();
  cli.add_option("--log-level", config.logLevel, "debug, info, warn or error")
      ->check(CLI::IsMember({"debug", "info", "warn", "error"}))
      ->capture_default_str();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = cli.exit(error);
    return status == 0 ? 0 : 2;
  }
  if (!parseListen(listen, config.host, config.port)) {
    std::fprintf(stderr, "farmfight-server: --listen wants host:port, not \"%s\"\n", listen.c_str());
    return 2;
  }
  ff::server::PasswordHasher::parseCost(cost, config.passwordCost);
  ff::log::Level level = ff::log::Level::Info;
  ff::log::parseLevel(config.logLevel, level);
  ff::log::setLevel(level);

  // SIGINT and SIGTERM are taken by one waiting thread rather than a handler, so stopping is
  // ordinary code. A signal during start-up (a broker that does not answer) ends the program at once.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::atomic<bool> started{false};
  std::promise<int> stopRequested;
  std::thread signalWaiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    if (!started.load()) {
      std::fprintf(stderr, "farmfight-server: stopped while starting\n");
      std::_Exit(1);
    }
    stopRequested.set_value(signal);
  });
  signalWaiter.detach();

  ff::server::ServerApp app(config);
  try {
    app.open();
    app.start();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "farmfight-server: %s\n", error.what());
    return 1;
  }
  std::printf("farmfight-server: listening on http://%s:%d/api/\n", config.host.c_str(), app.port());
  if (app.demoPassword()) {
    std::printf("farmfight-server: demo account: user \"demo\", password \"%s\"\n", app.demoPassword()->c_str());
  }
  std::fflush(stdout);
  started = true;

  const int signal = stopRequested.get_future().get();
  ff::log::infof("stopping on signal {}", signal);
  app.stop();
  return 0;
}
