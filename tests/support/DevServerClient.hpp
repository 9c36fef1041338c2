#pragma once

// The game client set up against the development server (support/DevServer.hpp) and its broker,
// with its preferences and picture cache in a test's own folder: as settings for a client in the
// test's process, or as the flags of the client program under the driver.

#include "app/Settings.hpp"
#include "log/Log.hpp"
#include "support/DevServer.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace ff::test {

// Headless, on fixed frame steps and mute, as the automation driver runs the client.
inline Settings clientSettings(const DevServer& server, const std::filesystem::path& folder,
                               log::Level logLevel = log::Level::Info) {
  Settings settings;
  settings.BASE_URL = server.baseUrl();
  settings.MQTT_TCP_PORT = server.brokerPort();
  settings.prefsFile = folder / "prefs.json";
  settings.cacheDir = folder / "cache";
  settings.window = WindowMode::Headless;
  settings.fixedStep = true;
  settings.mute = true;
  settings.logLevel = logLevel;
  return settings;
}

// The same place for everything, followed by `more` ("--seed", "7").
inline std::vector<std::string> clientFlags(const DevServer& server, const std::filesystem::path& folder,
                                            std::vector<std::string> more = {}) {
  std::vector<std::string> flags{"--api-url",  server.baseUrl(), "--mqtt-port", std::to_string(server.brokerPort()),
                                 "--prefs",    (folder / "prefs.json").string(), "--cache-dir",
                                 (folder / "cache").string()};
  flags.insert(flags.end(), more.begin(), more.end());
  return flags;
}

}  // namespace ff::test
