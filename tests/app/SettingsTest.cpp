#include "app/Settings.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ff {
namespace {

std::map<std::string, std::string>& environment() {
  static std::map<std::string, std::string> values;
  return values;
}
const char* lookup(const char* name) {
  auto it = environment().find(name);
  return it == environment().end() ? nullptr : it->second.c_str();
}

SettingsResult parse(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
  environment() = std::move(env);
  args.insert(args.begin(), "farmfight");
  return SettingsParser::parse(args, &lookup);
}

TEST(SettingsTest, DefaultsEnvironmentAndFlagsInOrderOfPrecedence) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string url;
    std::string host;
  };
  const Case cases[] = {
      {{}, {}, "http://127.0.0.1:8080/api/", "127.0.0.1"},
      {{}, {{"FARMFIGHT_API_URL", "https://game.test/api"}, {"FARMFIGHT_MQTT_HOST", "broker.test"}},
       "https://game.test/api/", "broker.test"},
      {{"--api-url", "http://10.0.0.2:9000/api/", "--mqtt-host", "10.0.0.3"},
       {{"FARMFIGHT_API_URL", "https://game.test/api/"}, {"FARMFIGHT_MQTT_HOST", "broker.test"}},
       "http://10.0.0.2:9000/api/", "10.0.0.3"},
  };
  for (const Case& c : cases) {
    SettingsResult result = parse(c.args, c.env);
    ASSERT_TRUE(result.settings) << result.output;
    EXPECT_EQ(result.settings->BASE_URL, c.url);
    EXPECT_EQ(result.settings->MQTT_TCP_SERVER, c.host);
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
  EXPECT_EQ(s.drive, "-");
  EXPECT_EQ(s.seed, 42u);
  EXPECT_TRUE(s.mute);
  EXPECT_EQ(s.logLevel, log::Level::Debug);
  EXPECT_EQ(parse({}).settings->MQTT_TCP_PORT, 1883);
}

TEST(SettingsTest, HelpListsEveryFlagAndExitsCleanly) {
  SettingsResult result = parse({"--help"});
  EXPECT_FALSE(result.settings);
  EXPECT_EQ(result.exitStatus, 0);
  for (const char* flag : {"--api-url", "--mqtt-host", "--mqtt-port", "--prefs", "--cache-dir", "--headless",
                           "--fixed-step", "--drive", "--seed", "--mute", "--log-level"}) {
    EXPECT_NE(result.output.find(flag), std::string::npos) << flag;
  }
}

TEST(SettingsTest, BadFlagsAndValuesExitWithStatusTwoAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string says;
  };
  const Case cases[] = {
      {{"--nope"}, {}, "--nope"},
      {{"--api-url", "ftp://game.test/api/"}, {}, "--api-url"},
      {{"--api-url", "http://"}, {}, "--api-url"},
      {{}, {{"FARMFIGHT_API_URL", "game.test/api/"}}, "FARMFIGHT_API_URL"},
      {{"--mqtt-host", "tcp://broker/x"}, {}, "--mqtt-host"},
      {{"--mqtt-port", "0"}, {}, "--mqtt-port"},
      {{"--mqtt-port", "many"}, {}, "--mqtt-port"},
      {{"--seed", "-3"}, {}, "--seed"},
      {{"--log-level", "loud"}, {}, "--log-level"},
      {{"--drive", "/no/such/script.txt"}, {}, "--drive"},
  };
  for (const Case& c : cases) {
    SettingsResult result = parse(c.args, c.env);
    EXPECT_FALSE(result.settings) << c.says;
    EXPECT_EQ(result.exitStatus, 2) << c.says;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace ff
