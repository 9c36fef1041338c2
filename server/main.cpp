// farmfight-server: the development game server for the farmfight client.

#include "app/ServerApp.hpp"
#include "app/ServerConfig.hpp"
#include "log/Log.hpp"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <future>
#include <pthread.h>
#include <thread>

int main(int argc, char** argv) {
  ff::server::ServerConfigResult parsed = ff::server::ServerConfigParser::parse(argc, argv);
  if (!parsed.config) {
    std::fputs(parsed.output.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
    return parsed.exitStatus;
  }
  ff::server::ServerConfig config = std::move(*parsed.config);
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
  // A password the server made is shown once, as nobody else knows it; one the operator gave is
  // not echoed, so the output (often kept as a log) carries no secret it did not have to.
  if (app.demoPassword() && !config.demoPassword) {
    std::printf("farmfight-server: demo account: user \"demo\", password \"%s\"\n", app.demoPassword()->c_str());
  } else if (app.demoPassword()) {
    std::printf("farmfight-server: demo account: user \"demo\", the password given\n");
  }
  std::fflush(stdout);
  started = true;

  const int signal = stopRequested.get_future().get();
  ff::log::infof("stopping on signal {}", signal);
  app.stop();
  return 0;
}
