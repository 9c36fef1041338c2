/*
 * Feeds argument lists and a made-up environment to the settings parser and checks the result. The
 * local parse() stores the variables in a static map, which lookup() reads when the parser asks
 * for a name. A good command line yields settings; help and errors yield none, only an exit status
 * and output text. Many checks search that text, so rewording the help or an error message can
 * break them.
 */
#include "app/Settings.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ff {
namespace {

// Static because lookup() is a plain function and has no other way to reach the variables of the
// current case.
std::map<std::string, std::string>& environment() {
  static std::map<std::string, std::string> values;
  return values;
}
// Answers null for a missing name and a pointer to "" for an empty one, so the two can be tested
// apart. The pointer holds until the next parse() replaces the map.
const char* lookup(const char* name) {
  auto it = environment().find(name);
  return it == environment().end() ? nullptr : it->second.c_str();
}

SettingsResult parse(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
  // Replaces the whole map, so variables from an earlier call never leak into this one.
  environment() = std::move(env);
  // The parser expects the program name in front, as in argv.
  args.insert(args.begin(), "farmfight");
  return SettingsParser::parse(args, &lookup);
}

TEST(SettingsTest, DefaultsEnvironmentAndFlagsInOrderOfPrecedence) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string url;
    std::string host;
    int port;
  };
  const std::map<std::string, std::string> env = {{"FARMFIGHT_API_URL", "https://game.test/api"},
                                                  {"FARMFIGHT_MQTT_HOST", "broker.test"},
                                                  {"FARMFIGHT_MQTT_PORT", "18830"}};
  // With both sources present the flag wins: port 1999 is expected although the variable says
  // 18830. The second row also shows that a URL given without its final slash comes back with one.
  const Case cases[] = {
      {{}, {}, "http://127.0.0.1:8080/api/", "127.0.0.1", 1883},
      {{}, env, "https://game.test/api/", "broker.test", 18830},
      {{"--api-url", "http://10.0.0.2:9000/api/", "--mqtt-host", "10.0.0.3", "--mqtt-port", "1999"}, env,
       "http://10.0.0.2:9000/api/", "10.0.0.3", 1999},
      // An empty variable counts as unset.
      {{}, {{"FARMFIGHT_API_URL", ""}, {"FARMFIGHT_MQTT_HOST", ""}, {"FARMFIGHT_MQTT_PORT", ""}},
       "http://127.0.0.1:8080/api/", "127.0.0.1", 1883},
  };
  for (const Case& c : cases) {
    SettingsResult result = parse(c.args, c.env);
    // Stops the case on failure, because the lines below dereference the settings.
    ASSERT_TRUE(result.settings) << result.output;
    EXPECT_EQ(result.settings->BASE_URL, c.url);
    EXPECT_EQ(result.settings->MQTT_TCP_SERVER, c.host);
    EXPECT_EQ(result.settings->MQTT_TCP_PORT, c.port);
  }
}

TEST(SettingsTest, EveryFlagIsRead) {
  SettingsResult result = parse({"--mqtt-port", "1999", "--prefs", "/tmp/p.json", "--cache-dir", "/tmp/c",
                                 "--headless", "--fixed-step", "--drive", "-", "--seed", "42", "--mute",
                                 "--log-level", "debug"});
  ASSERT_TRUE(result.settings) << result.output;
  const Settings& s = *result.settings;
  EXPECT_EQ(s.MQTT_TCP_PORT, 1999);
  EXPECT_EQ(s.prefsFile, "/tmp/p.json");
  EXPECT_EQ(s.cacheDir, "/tmp/c");
  EXPECT_EQ(s.window, WindowMode::Headless);
  EXPECT_TRUE(s.fixedStep);
  // A lone dash is accepted as the value of --drive and is not read as the start of another flag.
  EXPECT_EQ(s.drive, "-");
  EXPECT_EQ(s.seed, 42u);
  EXPECT_TRUE(s.mute);
  EXPECT_EQ(s.logLevel, log::Level::Debug);
  // A later parse without the flag gives the default again, so nothing is remembered from the 1999
  // above.
  EXPECT_EQ(parse({}).settings->MQTT_TCP_PORT, 1883);
}

TEST(SettingsTest, TimeOutsAreSecondsWithTheirDefaults) {
  SettingsResult defaults = parse({});
  ASSERT_TRUE(defaults.settings);
  EXPECT_EQ(defaults.settings->connectTimeout, std::chrono::seconds(10));
  EXPECT_EQ(defaults.settings->requestTimeout, std::chrono::seconds(30));

  SettingsResult set = parse({"--connect-timeout", "2.5", "--request-timeout", "0.2"});
  ASSERT_TRUE(set.settings) << set.output;
  // Fractions of a second survive: 2.5 becomes 2500 ms and is not cut to 2 s.
  EXPECT_EQ(set.settings->connectTimeout, std::chrono::milliseconds(2500));
  EXPECT_EQ(set.settings->requestTimeout, std::chrono::milliseconds(200));

  const std::string help = parse({"--help"}).output;
  for (auto [flag, says] : {std::pair{"--connect-timeout", "(default 10)"}, std::pair{"--request-timeout", "(default 30)"}}) {
    // The flag's entry, which may run over more than one line, up to the next flag.
    const auto start = help.find(std::string("  ") + flag + " ");
    ASSERT_NE(start, std::string::npos) << flag;
    // The search for the next flag begins after the newline in front of this entry, so it cannot
    // find the entry itself. If no flag follows, the length becomes huge and substr stops at the
    // end of the text.
    EXPECT_NE(help.substr(start, help.find("\n  -", start) - start).find(says), std::string::npos) << help;
    // Zero, negative and non-numeric values are all refused, so a time-out cannot be switched off
    // with 0.
    for (const char* bad : {"0", "-1", "soon"}) {
      SettingsResult result = parse({flag, bad});
      EXPECT_FALSE(result.settings) << flag << " " << bad;
      EXPECT_EQ(result.exitStatus, 2) << flag << " " << bad;
      EXPECT_NE(result.output.find(flag), std::string::npos) << result.output;
    }
  }
}

// The help's line for a flag, from its name to the end of the line.
std::string helpLine(const std::string& help, const std::string& flag) {
  // The spaces on both sides keep a longer flag that begins with the same letters from matching.
  const auto start = help.find("  " + flag + " ");
  // Empty means the flag is not listed, which the callers' checks then report as a failure.
  if (start == std::string::npos) return {};
  return help.substr(start, help.find('\n', start) - start);
}

TEST(SettingsTest, HelpListsEveryFlagItsDefaultAndEveryVariable) {
  SettingsResult result = parse({"--help"});
  EXPECT_FALSE(result.settings);
  // Help gives no settings either, but exits with 0, where bad input exits with 2.
  EXPECT_EQ(result.exitStatus, 0);
  const std::string& help = result.output;
  EXPECT_NE(help.find("Usage: farmfight [OPTIONS]"), std::string::npos) << help;
  for (const char* flag : {"--headless", "--fixed-step", "--mute"}) {
    EXPECT_NE(helpLine(help, flag), "") << flag;
  }
  // These texts must stand on the flag's own line, since helpLine() stops at the first line break.
  const std::pair<const char*, const char*> defaults[] = {
      {"--api-url", "default http://127.0.0.1:8080/api/"}, {"--mqtt-host", "default 127.0.0.1"},
      {"--mqtt-port", "default 1883"}, {"--prefs", "default $XDG_CONFIG_HOME/farmfight/prefs.json"},
      {"--cache-dir", "default $XDG_CACHE_HOME/farmfight/images"}, {"--drive", "standard input"},
      {"--seed", "default 0"}, {"--log-level", "default info"}};
  for (const auto& [flag, says] : defaults) {
    EXPECT_NE(helpLine(help, flag).find(says), std::string::npos) << flag << ": " << helpLine(help, flag);
  }
  for (const char* variable : {"FARMFIGHT_API_URL", "FARMFIGHT_MQTT_HOST", "FARMFIGHT_MQTT_PORT", "XDG_CONFIG_HOME",
                               "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "HOME", "DISPLAY",
                               "WAYLAND_DISPLAY"}) {
    EXPECT_NE(help.find(variable), std::string::npos) << variable;
  }
  // The log levels are listed once, not again by the value check.
  const std::string levels = helpLine(help, "--log-level");
  // A second mention would make rfind() land further along than find().
  EXPECT_EQ(levels.find("debug"), levels.rfind("debug")) << levels;
  EXPECT_EQ(help.find('{'), std::string::npos) << help;
}

TEST(SettingsTest, BadFlagsAndValuesExitWithStatusTwoAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string says;
  };
  // The last field is the name the message must contain: the flag for a bad argument, the variable
  // for a bad environment value. The port rows cover 0, a word, 70000, which is above the TCP
  // limit of 65535, and 18830x, which starts as a valid number but has a letter left over.
  const Case cases[] = {
      {{"--nope"}, {}, "--nope"},
      {{"--api-url", "ftp://game.test/api/"}, {}, "--api-url"},
      {{"--api-url", "http://"}, {}, "--api-url"},
      {{}, {{"FARMFIGHT_API_URL", "game.test/api/"}}, "FARMFIGHT_API_URL"},
      {{"--mqtt-host", "tcp://broker/x"}, {}, "--mqtt-host"},
      {{"--mqtt-port", "0"}, {}, "--mqtt-port"},
      {{"--mqtt-port", "many"}, {}, "--mqtt-port"},
      {{}, {{"FARMFIGHT_MQTT_PORT", "70000"}}, "FARMFIGHT_MQTT_PORT"},
      {{}, {{"FARMFIGHT_MQTT_PORT", "18830x"}}, "FARMFIGHT_MQTT_PORT"},
      {{"--seed", "-3"}, {}, "--seed"},
      {{"--log-level", "loud"}, {}, "--log-level"},
      {{"--drive", "/no/such/script.txt"}, {}, "--drive"},
  };
  for (const Case& c : cases) {
    SettingsResult result = parse(c.args, c.env);
    EXPECT_FALSE(result.settings) << c.says;
    // The same status is expected for unknown flags, bad flag values and bad variables.
    EXPECT_EQ(result.exitStatus, 2) << c.says;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace ff
