#pragma once

#include "models/Config.hpp"
#include "log/Log.hpp"
#include "net/HttpRequest.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ff {

// Whether the client opens a window or runs without one (tests, automation, no display).
enum class WindowMode { Window, Headless };

// The deployment settings of one run: where the game server and its broker are, where the
// preferences and the picture cache live, and how the frame loop runs. Command-line flags win over
// the environment (FARMFIGHT_API_URL, FARMFIGHT_MQTT_HOST, FARMFIGHT_MQTT_PORT), which wins over
// the defaults.
struct Settings {
  static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8080/api/";
  static constexpr const char* kDefaultMqttHost = "127.0.0.1";

  std::string BASE_URL = kDefaultBaseUrl;         // the JSON API, always ending in "/"
  std::string MQTT_TCP_SERVER = kDefaultMqttHost;  // the broker's host
  int MQTT_TCP_PORT = Config::MQTT_TCP_PORT;
  // Every web request and picture download is connected within the first and done within the
  // second, or fails as a failed request.
  std::chrono::milliseconds connectTimeout = HttpLimits::kConnectTimeout;
  std::chrono::milliseconds requestTimeout = HttpLimits::kRequestTimeout;
  std::filesystem::path prefsFile;                 // empty: the default place
  std::filesystem::path cacheDir;                  // empty: the default picture cache
  WindowMode window = WindowMode::Window;
  bool fixedStep = false;
  std::optional<std::string> drive;                // a driver script, or "-" for standard input
  std::uint64_t seed = 0;
  bool mute = false;
  log::Level logLevel = log::Level::Info;

  // $XDG_CACHE_HOME/farmfight/images, else $HOME/.cache/farmfight/images; empty when neither is
  // an absolute path.
  static std::filesystem::path defaultCacheDir();
};

// The outcome of reading the command line: settings to run with, or an exit status with the text
// to print (the help, or what was wrong).
struct SettingsResult {
  std::optional<Settings> settings;
  int exitStatus = 0;
  std::string output;  // for standard output (help) or standard error (a bad flag or value)
};

// Reads flags and environment. `environment` looks a variable up (null when unset), so tests can
// give their own.
class SettingsParser {
 public:
  using Lookup = const char* (*)(const char*);

  static SettingsResult parse(int argc, const char* const* argv, Lookup environment);
  static SettingsResult parse(const std::vector<std::string>& args, Lookup environment);

  // An http or https address; a missing final "/" is added. Empty on anything else.
  static std::optional<std::string> normaliseBaseUrl(std::string_view text);
};

}  // namespace ff
