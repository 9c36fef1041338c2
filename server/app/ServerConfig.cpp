#include "app/ServerConfig.hpp"

#include <cstdlib>

namespace ff::server {

namespace {

std::string home() {
  const char* value = std::getenv("HOME");
  return value != nullptr && *value != '\0' ? value : ".";
}

std::string xdg(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && *value == '/') return value;
  return home() + fallback;
}

}  // namespace

std::string ServerConfig::defaultDbPath() {
  return xdg("XDG_DATA_HOME", "/.local/share") + "/farmfight-server/farmfight.db";
}

std::string ServerConfig::defaultBrokerDir() { return xdg("XDG_STATE_HOME", "/.local/state") + "/farmfight-server/broker"; }

}  // namespace ff::server
