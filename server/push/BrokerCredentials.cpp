/*
 * Reads the broker admin login from a text file and gives up with an exception at the first check
 * that fails.
 */
#include "push/BrokerCredentials.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace ff::server {

BrokerCredentials BrokerCredentials::load(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    throw std::runtime_error(fmt::format("the broker admin file {} does not exist (start the broker first)", path));
  }
  // The mask 077 keeps the group and other bits: mode 0600 leaves 0 and passes, 0640 leaves 040
  // and is refused.
  if ((info.st_mode & 077) != 0) {
    throw std::runtime_error(fmt::format("the broker admin file {} must be readable by its owner only (chmod 600)", path));
  }
  std::ifstream in(path);
  if (!in) throw std::runtime_error(fmt::format("cannot read the broker admin file {}", path));
  BrokerCredentials credentials;
  std::string line;
  // Lines with neither prefix are skipped, and a repeated key keeps its last value.
  while (std::getline(in, line)) {
    if (line.rfind("username=", 0) == 0) credentials.username = line.substr(9);
    if (line.rfind("password=", 0) == 0) credentials.password = line.substr(9);
  }
  if (credentials.username.empty() || credentials.password.empty()) {
    throw std::runtime_error(fmt::format("the broker admin file {} lacks a username or password line", path));
  }
  return credentials;
}

}  // namespace ff::server
