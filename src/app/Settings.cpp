/*
 * Turns the command line and environment into one checked Settings value, or into a text and exit
 * status for the caller to report. Environment values are put in first and flags are laid over
 * them, so a flag wins over its variable and a variable over the default. Checks on the address,
 * host and port run after that merge, so they apply to the value that won, whatever its source. A
 * result without settings means the client should not start: status 0 for help, 2 for an error.
 */
#include "app/Settings.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace ff {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  // Keeps std::equal from reading past the end of a text shorter than the prefix.
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    // std::tolower is undefined for negative values other than EOF, and a plain char can be
    // negative, hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// A host name or address as the broker client takes it: no scheme, no path, no spaces.
bool plausibleHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
           c == '[' || c == ']' || c == '_';
  });
}

// A whole number from 1 to 65535, nothing before or after it.
std::optional<int> parsePort(std::string_view text) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The end check refuses "1883x", where parsing stops at the x. "70000" parses but is out of
  // range, a number too big for int sets the error, and a leading space or plus sign is not
  // accepted by from_chars.
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return std::nullopt;
  return port;
}

std::chrono::milliseconds milliseconds(double seconds) {
  // Adding 0.5 before the cast rounds to the nearest millisecond: 0.0016 s gives 2.1, cut to 2.
  // The lower bound keeps a tiny value from becoming zero.
  return std::max(std::chrono::milliseconds(1),
                  std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0 + 0.5)));
}

// Inverse of milliseconds: 1500 ms becomes 1.5, and 1.5 comes back as 1500. A timeout whose flag
// is not given therefore survives the round trip through parse.
double seconds(std::chrono::milliseconds duration) { return static_cast<double>(duration.count()) / 1000.0; }

SettingsResult failure(std::string text) {
  return SettingsResult{std::nullopt, 2, "farmfight: " + std::move(text) + "\nRun with --help for the flags.\n"};
}

}  // namespace

// A value that is unset, empty or relative is passed over, so a relative XDG_CACHE_HOME falls back
// to HOME. With HOME=/home/player the result is /home/player/.cache/farmfight/images; with neither
// usable it is an empty path.
std::filesystem::path Settings::defaultCacheDir() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') {
    return std::filesystem::path(cache) / "farmfight" / "images";
  }
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return std::filesystem::path(home) / ".cache" / "farmfight" / "images";
  }
  return {};
}

// Accepts the scheme in any case and returns the text as typed, with a slash added if it does not
// end in one: a path ending in /api comes back ending in /api/.
std::optional<std::string> SettingsParser::normaliseBaseUrl(std::string_view text) {
  std::string_view rest;
  if (startsWithNoCase(text, "http://")) {
    rest = text.substr(7);
  } else if (startsWithNoCase(text, "https://")) {
    rest = text.substr(8);
  } else {
    return std::nullopt;
  }
  if (rest.empty() || rest.front() == '/') return std::nullopt;  // no host
  // A query or fragment is refused because the slash added below, and anything appended after it,
  // would become part of that query or fragment instead of the path.
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '?' || c == '#'; })) {
    return std::nullopt;
  }
  std::string url(text);
  if (url.back() != '/') url += '/';
  return url;
}

SettingsResult SettingsParser::parse(const std::vector<std::string>& args, Lookup environment) {
  // The pointers refer into args, which outlives the call. As in main, the first element must be
  // the program name, since CLI11 skips it.
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return parse(static_cast<int>(argv.size()), argv.data(), environment);
}

SettingsResult SettingsParser::parse(int argc, const char* const* argv, Lookup environment) {
  Settings settings;
  // A variable that is set but empty counts as unset, here and for the host and port.
  if (const char* url = environment("FARMFIGHT_API_URL"); url && *url) settings.BASE_URL = url;
  if (const char* host = environment("FARMFIGHT_MQTT_HOST"); host && *host) settings.MQTT_TCP_SERVER = host;
  // Kept as text and examined only when no --mqtt-port is given, so a bad variable does not stop a
  // run whose flag supplies the port.
  const char* portVariable = environment("FARMFIGHT_MQTT_PORT");
  // These two flags serve just to name the source of a bad value in the error messages below.
  const bool urlFromEnvironment = settings.BASE_URL != Settings::kDefaultBaseUrl;
  const bool hostFromEnvironment = settings.MQTT_TCP_SERVER != Settings::kDefaultMqttHost;

  CLI::App app{"farmfight: the farming-and-battle game client"};
  app.name("farmfight");
  // Optionals tell a flag that was not given from one that was, so an absent flag leaves the
  // environment's value in place.
  std::optional<std::string> apiUrl;
  std::optional<std::string> mqttHost;
  std::optional<int> mqttPort;
  std::string prefs;
  std::string cacheDir;
  std::string drive;
  std::string logLevel = "info";
  bool headless = false;
  double connectTimeout = seconds(settings.connectTimeout);
  double requestTimeout = seconds(settings.requestTimeout);
  // Each option shows its own value word; defaults and the variable that can stand in for a flag
  // are in its description, so every list of values is printed once.
  app.add_option("--api-url", apiUrl,
                 fmt::format("Base address of the game server's JSON API (env FARMFIGHT_API_URL; default {})",
                             Settings::kDefaultBaseUrl))
      ->option_text("URL");
  app.add_option("--mqtt-host", mqttHost,
                 fmt::format("Host of the push broker (env FARMFIGHT_MQTT_HOST; default {})", Settings::kDefaultMqttHost))
      ->option_text("HOST");
  app.add_option("--mqtt-port", mqttPort,
                 fmt::format("TCP port of the push broker, 1 to 65535 (env FARMFIGHT_MQTT_PORT; default {})",
                             Config::MQTT_TCP_PORT))
      ->check(CLI::Range(1, 65535))
      ->option_text("PORT");
  app.add_option("--connect-timeout", connectTimeout,
                 fmt::format("Seconds a web request or picture download may take to connect (default {})",
                             seconds(HttpLimits::kConnectTimeout)))
      ->check(CLI::Range(0.001, 3600.0))
      ->option_text("SECONDS");
  app.add_option("--request-timeout", requestTimeout,
                 fmt::format("Seconds a web request or picture download may take in all, connecting included "
                             "(default {})",
                             seconds(HttpLimits::kRequestTimeout)))
      ->check(CLI::Range(0.001, 3600.0))
      ->option_text("SECONDS");
  app.add_option("--prefs", prefs,
                 "Preference file (default $XDG_CONFIG_HOME/farmfight/prefs.json, else ~/.config/farmfight/prefs.json)")
      ->option_text("FILE");
  app.add_option("--cache-dir", cacheDir,
                 "Picture cache folder (default $XDG_CACHE_HOME/farmfight/images, else ~/.cache/farmfight/images)")
      ->option_text("DIR");
  app.add_flag("--headless", headless, "No window and no audio device (also when neither DISPLAY nor WAYLAND_DISPLAY is set)");
  app.add_flag("--fixed-step", settings.fixedStep, "Advance game time by 1/60 s per frame, frames as fast as they run");
  app.add_option("--drive", drive, "Run the automation driver on this script, or - for standard input")
      ->option_text("FILE");
  app.add_option("--seed", settings.seed, "Seed of the random source (default 0)")
      ->check(CLI::NonNegativeNumber)
      ->option_text("N");
  app.add_flag("--mute", settings.mute, "No sound output");
  app.add_option("--log-level", logLevel, "debug, info, warn, error or off (default info)")
      ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}))
      ->option_text("LEVEL");
  app.footer(
      "Environment:\n"
      "  FARMFIGHT_API_URL, FARMFIGHT_MQTT_HOST, FARMFIGHT_MQTT_PORT\n"
      "                              the game server and broker when no flag names them: a flag wins\n"
      "                              over its variable, a variable over the default\n"
      "  XDG_CONFIG_HOME, XDG_CACHE_HOME, HOME\n"
      "                              where the default preference file and picture cache are\n"
      "  XDG_DATA_HOME, XDG_DATA_DIRS\n"
      "                              where the DejaVu Sans font is looked for\n"
      "  DISPLAY, WAYLAND_DISPLAY    without either, the client runs headless");
  try {
    app.parse(argc, const_cast<char**>(argv));
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would
    // end as a failure with status 2.
    return SettingsResult{std::nullopt, 0, app.help()};
  } catch (const CLI::ParseError& e) {
    return failure(e.what());
  }

  if (apiUrl) settings.BASE_URL = *apiUrl;
  if (mqttHost) settings.MQTT_TCP_SERVER = *mqttHost;
  if (mqttPort) {
    settings.MQTT_TCP_PORT = *mqttPort;
  } else if (portVariable && *portVariable) {
    auto port = parsePort(portVariable);
    if (!port) return failure(fmt::format("FARMFIGHT_MQTT_PORT: \"{}\" is not a port from 1 to 65535", portVariable));
    settings.MQTT_TCP_PORT = *port;
  }
  if (auto url = normaliseBaseUrl(settings.BASE_URL)) {
    settings.BASE_URL = *url;
  } else {
    const char* from = apiUrl ? "--api-url" : urlFromEnvironment ? "FARMFIGHT_API_URL" : "the default";
    return failure(fmt::format("{}: \"{}\" is not an http:// or https:// address", from, settings.BASE_URL));
  }
  if (!plausibleHost(settings.MQTT_TCP_SERVER)) {
    const char* from = mqttHost ? "--mqtt-host" : hostFromEnvironment ? "FARMFIGHT_MQTT_HOST" : "the default";
    return failure(fmt::format("{}: \"{}\" is not a host name or address", from, settings.MQTT_TCP_SERVER));
  }
  if (!drive.empty()) {
    // "-" stands for standard input and skips the file check. The error_code overload does not
    // throw, so a path that cannot be examined is reported like a missing script.
    std::error_code error;
    if (drive != "-" && !std::filesystem::is_regular_file(drive, error)) {
      return failure(fmt::format("--drive: no script file \"{}\"", drive));
    }
    settings.drive = drive;
  }
  settings.connectTimeout = milliseconds(connectTimeout);
  settings.requestTimeout = milliseconds(requestTimeout);
  // Stays empty when the flag is absent; unlike the cache folder, the default preference file is
  // not worked out here.
  settings.prefsFile = prefs;
  settings.cacheDir = cacheDir.empty() ? Settings::defaultCacheDir() : std::filesystem::path(cacheDir);
  settings.window = headless ? WindowMode::Headless : WindowMode::Window;
  // IsMember has already limited the word to the five levels, so the return value is not needed.
  log::parseLevel(logLevel, settings.logLevel);
  return SettingsResult{settings, 0, {}};
}

}  // namespace ff
