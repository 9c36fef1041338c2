// farmfight: the game client. Reads the settings, opens the window (or runs headless), and runs
// the screens from the login screen on, or the automation driver with --drive.

#include "app/Client.hpp"
#include "app/Settings.hpp"
#include "log/Log.hpp"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace {

// Set by SIGINT and SIGTERM: the frame loop ends and the preferences are written.
std::atomic<bool> stopRequested{false};

void onSignal(int) { stopRequested.store(true); }

bool hasDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  ff::SettingsResult parsed = ff::SettingsParser::parse(argc, argv, [](const char* name) -> const char* {
    return std::getenv(name);
  });
  if (!parsed.settings) {
    (parsed.exitStatus == 0 ? std::cout : std::cerr) << parsed.output;
    return parsed.exitStatus;
  }
  ff::Settings settings = std::move(*parsed.settings);
  ff::log::setLevel(settings.logLevel);
  if (settings.window == ff::WindowMode::Window && !hasDisplay()) {
    ff::log::info("no display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless");
    settings.window = ff::WindowMode::Headless;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  try {
    ff::Client client(std::move(settings));
    if (!client.ready()) {
      ff::log::error("the login screen could not be built");
      return 1;
    }
    return client.run(stopRequested);
  } catch (const std::exception& e) {
    ff::log::errorf("farmfight cannot start: {}", e.what());
    return 1;
  }
}
