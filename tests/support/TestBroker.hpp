#pragma once

// A real mosquitto on a free loopback port for the client's push-channel tests: logins from a
// password file (anonymous clients refused), no topic rules. A test may stop it and start it
// again on the same port, as a restarted broker. Stopped and removed at the end.

#include "support/Ports.hpp"
#include "support/TempFolder.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace ff::test {

class TestBroker {
 public:
  // `logins`: user name → password.
  explicit TestBroker(const std::map<std::string, std::string>& logins) {
    const auto passwords = dir_ / "passwords";
    std::ofstream(passwords).close();
    for (const auto& [user, password] : logins) {
      const std::string command = "mosquitto_passwd -b '" + passwords.string() + "' '" + user + "' '" + password + "'";
      if (std::system(command.c_str()) != 0) throw std::runtime_error("mosquitto_passwd failed");
    }
    // A free port can be taken by another test between looking and listening; then this broker
    // cannot listen and stops, and it tries another port. (Taking the port on the word of a
    // connection alone would pair this test with the other test's broker.)
    for (int tries = 0; tries < 20; ++tries) {
      port_ = freePort();
      writeConfig(passwords);
      if (launch()) return;
    }
    throw std::runtime_error("mosquitto did not start");
  }
  TestBroker(const TestBroker&) = delete;
  TestBroker& operator=(const TestBroker&) = delete;
  ~TestBroker() { stop(); }

  int port() const { return port_; }
  std::string uri() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  // Starts the broker again after stop(), on the same port, with nothing remembered.
  void start() {
    if (pid_ > 0) return;
    if (!launch()) throw std::runtime_error("mosquitto did not start again on port " + std::to_string(port_));
  }

 private:
  std::filesystem::path config() const { return dir_ / "mosquitto.conf"; }
  std::filesystem::path logFile() const { return dir_ / "mosquitto.log"; }

  void writeConfig(const std::filesystem::path& passwords) {
    // Run as whoever runs the test: as root, mosquitto would otherwise drop to its own user, which
    // cannot read this private folder.
    const char* user = std::getenv("USER");
    std::ofstream(config()) << "user " << (::geteuid() == 0 ? "root" : (user ? user : "nobody")) << "\n"
                            << "listener " << port_ << " 127.0.0.1\n"
                            << "allow_anonymous false\n"
                            << "password_file " << passwords.string() << "\n"
                            << "persistence false\n"
                            << "log_dest file " << logFile().string() << "\n"
                            << "log_type error\n"
                            << "log_type information\n";
  }

  // Starts mosquitto and waits until its own log says that it listens; false when it stopped
  // instead (its port was taken).
  bool launch() {
    std::ofstream(logFile(), std::ios::trunc).close();
    const std::string path = config().string();  // before the fork: the child allocates nothing
    pid_ = ::fork();
    if (pid_ == 0) {
      // A test that dies on a sanitizer report takes its broker with it, rather than leaving it
      // to hold the test runner's output pipe open.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::execlp("mosquitto", "mosquitto", "-c", path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 400; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return false;
      }
      std::stringstream log;
      log << std::ifstream(logFile()).rdbuf();
      if (log.str().find(" running") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop();
    return false;
  }

  TempFolder dir_{"ff-broker"};
  int port_ = 0;
  pid_t pid_ = 0;
};

}  // namespace ff::test
