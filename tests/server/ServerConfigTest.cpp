/*
 * Parses command lines in process and checks the resulting settings, help text, error messages and
 * exit statuses. A result carries either a config, or no config together with output to print and
 * a status: 0 for help, 2 for a bad command line. Tests therefore check that a config is there
 * before they read its fields.
 */
#include "app/ServerConfig.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace ff::server {
namespace {

// Puts the program name in front, since the parser takes the arguments as main() gets them, with
// the name first.
ServerConfigResult parse(std::vector<std::string> args, const std::string& program = "farmfight-server") {
  args.insert(args.begin(), program);
  return ServerConfigParser::parse(args);
}

// The help's line for a flag, from its name to the end of the line.
std::string helpLine(const std::string& help, const std::string& flag) {
  // The spaces around the flag keep "--mqtt" from matching the line of "--mqtt-port".
  const auto start = help.find("  " + flag + " ");
  if (start == std::string::npos) return {};
  // On a last line without a newline, find() gives npos and substr() stops at the end of the text.
  return help.substr(start, help.find('\n', start) - start);
}

TEST(ServerConfigTest, HelpNamesTheProgramAndEveryDefault) {
  // Started by a path, as run.sh and the tests start it.
  ServerConfigResult result = parse({"--help"}, "build/server/farmfight-server");
  EXPECT_FALSE(result.config);
  EXPECT_EQ(result.exitStatus, 0);
  const std::string& help = result.output;
  EXPECT_NE(help.find("Usage: farmfight-server [OPTIONS]\n"), std::string::npos) << help;
  // The usage line keeps only the last part of the path the program was started by.
  EXPECT_EQ(help.find("build/server"), std::string::npos) << help;
  const std::pair<const char*, std::string> defaults[] = {
      {"--listen", "default 127.0.0.1:8080"},
      {"--db", "default " + ServerConfig::defaultDbPath()},
      {"--demo-password", "default a new random one"},
      {"--mqtt-host", "default 127.0.0.1"},
      {"--mqtt-port", "default 1883"},
      {"--mqtt-admin-file", "default " + ServerConfig::defaultBrokerDir() + "/admin.credentials"},
      {"--mqtt", "the default"},
      {"--no-mqtt", "no push messages"},
      {"--seed-demo", "demo"},
      {"--password-cost", "default moderate"},
      {"--http-threads", "default 96"},
      {"--http-request-seconds", "default 5"},
      {"--http-idle-seconds", "default 10"},
      {"--http-max-requests", "default 1000"},
      {"--http-max-connections", "default 512"},
      {"--http-peer-connections", "default 256"},
      {"--token-hours", "default 720"},
      {"--growth-scale", "default 1"},
      {"--log-level", "default info"},
  };
  for (const auto& [flag, says] : defaults) {
    // A flag missing from the help gives an empty line, which fails here too, with the flag's name
    // in the message.
    EXPECT_NE(helpLine(help, flag).find(says), std::string::npos) << flag << ": " << helpLine(help, flag);
  }
  // Lists of values are printed once, not again by their checks.
  const std::string levels = helpLine(help, "--log-level");
  // The first and the last "warn" are at the same place, so the word doesn't occur twice on the
  // line.
  EXPECT_EQ(levels.find("warn"), levels.rfind("warn")) << levels;
  EXPECT_EQ(help.find('{'), std::string::npos) << help;
  for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "HOME"}) {
    EXPECT_NE(help.find(variable), std::string::npos) << variable;
  }
}

TEST(ServerConfigTest, DefaultsAndFlagsAreRead) {
  ServerConfigResult plain = parse({});
  ASSERT_TRUE(plain.config) << plain.output;
  EXPECT_EQ(plain.config->host, "127.0.0.1");
  EXPECT_EQ(plain.config->port, 8080);
  EXPECT_TRUE(plain.config->mqttEnabled);
  EXPECT_EQ(plain.config->passwordCost, PasswordHasher::Cost::Moderate);
  // Without --db the path stays empty, although the help prints defaultDbPath(). Code that reads
  // the config has to take empty as "not given".
  EXPECT_TRUE(plain.config->dbPath.empty());
  EXPECT_DOUBLE_EQ(plain.config->growthScale, 1);

  // The numbers differ from their defaults and from one another, so a flag that is ignored or
  // stored in the wrong field shows up below.
  ServerConfigResult result =
      parse({"--listen", "0.0.0.0:0", "--db", "/tmp/g.db", "--seed-demo", "--demo-password", "pw", "--no-mqtt",
             "--mqtt-host", "broker.test", "--mqtt-port", "18830", "--password-cost", "min", "--http-threads", "4",
             "--token-hours", "2", "--log-level", "debug", "--http-request-seconds", "3", "--http-idle-seconds", "7",
             "--http-max-requests", "50", "--http-max-connections", "60", "--http-peer-connections",
             "20", "--growth-scale", "0.05"});
  ASSERT_TRUE(result.config) << result.output;
  const ServerConfig& c = *result.config;
  EXPECT_EQ(c.host, "0.0.0.0");
  // Port 0 is allowed for listening, where the system then picks a free port; for --mqtt-port it
  // is refused, as the table of bad values shows.
  EXPECT_EQ(c.port, 0);
  EXPECT_EQ(c.dbPath, "/tmp/g.db");
  EXPECT_TRUE(c.seedDemo);
  EXPECT_EQ(c.demoPassword, "pw");
  EXPECT_FALSE(c.mqttEnabled);
  EXPECT_EQ(c.mqttHost, "broker.test");
  EXPECT_EQ(c.mqttPort, 18830);
  EXPECT_EQ(c.passwordCost, PasswordHasher::Cost::Min);
  EXPECT_EQ(c.httpThreads, 4);
  EXPECT_EQ(c.httpRequestSeconds, 3);
  EXPECT_EQ(c.httpIdleSeconds, 7);
  EXPECT_EQ(c.httpRequestsPerConnection, 50);
  EXPECT_EQ(c.httpMaxConnections, 60);
  EXPECT_EQ(c.httpMaxConnectionsPerPeer, 20);
  EXPECT_EQ(c.tokenLifetimeHours, 2);
  EXPECT_EQ(c.logLevel, "debug");
  EXPECT_DOUBLE_EQ(c.growthScale, 0.05);

  ServerConfigResult withBroker = parse({"--mqtt"});
  ASSERT_TRUE(withBroker.config) << withBroker.output;
  EXPECT_TRUE(withBroker.config->mqttEnabled);
}

// run.sh hands the demo password over in the environment, so it never shows in the process list;
// a flag still wins over it.
TEST(ServerConfigTest, TheDemoPasswordComesFromTheEnvironment) {
  ::setenv("FARMFIGHT_DEMO_PASSWORD", "from-env", 1);
  // The variable is read during parsing, so both of these calls must come before it is unset and
  // the third one after.
  ServerConfigResult fromEnv = parse({"--seed-demo"});
  ServerConfigResult fromFlag = parse({"--seed-demo", "--demo-password", "from-flag"});
  ::unsetenv("FARMFIGHT_DEMO_PASSWORD");
  ServerConfigResult none = parse({"--seed-demo"});
  ASSERT_TRUE(fromEnv.config && fromFlag.config && none.config);
  EXPECT_EQ(fromEnv.config->demoPassword, "from-env");
  EXPECT_EQ(fromFlag.config->demoPassword, "from-flag");
  // The password is optional and stays unset here, which is distinct from an empty password; the
  // help promises a new random one in that case.
  EXPECT_FALSE(none.config->demoPassword);
}

TEST(ServerConfigTest, BadFlagsAndValuesExitWithStatusTwoAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Several values sit just past a limit: 65536 is one above the highest port, and one HTTP thread
  // is refused though 4 are accepted above. "8080" lacks the host and colon, and ":8080" has an
  // empty host. --mqtt and --no-mqtt are each valid but exclude each other.
  const Case cases[] = {
      {{"--nope"}, "--nope"},
      {{"--listen", "8080"}, "--listen"},
      {{"--listen", "127.0.0.1:65536"}, "--listen"},
      {{"--listen", ":8080"}, "--listen"},
      {{"--mqtt-port", "0"}, "--mqtt-port"},
      {{"--mqtt", "--no-mqtt"}, "--no-mqtt"},
      {{"--password-cost", "cheap"}, "--password-cost"},
      {{"--http-threads", "1"}, "--http-threads"},
      {{"--http-request-seconds", "0"}, "--http-request-seconds"},
      {{"--http-peer-connections", "0"}, "--http-peer-connections"},
      {{"--log-level", "off"}, "--log-level"},
      {{"--growth-scale", "0"}, "--growth-scale"},
      {{"--growth-scale", "fast"}, "--growth-scale"},
  };
  for (const Case& c : cases) {
    ServerConfigResult result = parse(c.args);
    EXPECT_FALSE(result.config) << c.says;
    EXPECT_EQ(result.exitStatus, 2) << c.says;
    // The message must name the flag at fault, not just report a failure.
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace ff::server
