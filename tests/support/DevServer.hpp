#pragma once

// The development game server with its broker, started as run.sh starts them: mosquitto with the
// dynamic-security plugin (scripts/broker/start-broker.sh) and farmfight-server with the seeded
// demo account, each a child process on a free loopback port, their files in a temporary folder
// that goes at the end. Needs FF_SOURCE_DIR and FF_FARMFIGHT_SERVER (the server program).
// kill() and restart() stop the server with SIGKILL and start it again on the same port and database.

#include "support/Ports.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ff::test {

// A child process with this process's environment and `extraEnvironment` ("NAME=value"), stopped
// with SIGTERM (then SIGKILL) when it goes. Its standard output goes to `outputFile`; its errors
// go to `errorFile` when one is given, else they stay on the test's standard error.
class ChildProcess {
 public:
  ChildProcess(std::vector<std::string> argv, const std::filesystem::path& outputFile,
               std::vector<std::string> extraEnvironment = {}, const std::filesystem::path& errorFile = {}) {
    // Everything the child needs is made before the fork: the test process has threads.
    std::vector<char*> args;
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
    for (auto& entry : extraEnvironment) environment.push_back(entry.data());
    environment.push_back(nullptr);
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Appended to, so a server started again after a kill adds to the log of the one before.
    const int err = errorFile.empty() ? -1 : ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      if (out >= 0) ::dup2(out, STDOUT_FILENO);
      if (err >= 0) ::dup2(err, STDERR_FILENO);
      ::execve(args[0], args.data(), environment.data());
      ::_exit(127);
    }
    if (out >= 0) ::close(out);
    if (err >= 0) ::close(err);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { stop(); }

  // Still running; a child that ended is reaped here and its wait status kept for exitStatus().
  bool running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    status_ = status;
    pid_ = 0;
    return false;
  }
  // The wait status of a child that ended by itself (see running()); -1 while none is known.
  int exitStatus() const { return status_; }

  // Ends the child at once, as a crash or a power cut would.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int status_ = -1;
};

// What a test may change about the development server it starts.
struct DevServerOptions {
  std::vector<std::string> serverArgs;  // more flags for farmfight-server ("--growth-scale", "0.1")
  // The server writes a line for every API request it answers (its debug log, kept in a file of
  // the server's folder), which apiRequests() reads; its errors then go there too.
  bool recordRequests = false;
  // The server's log level; empty: debug with recordRequests, else error.
  std::string logLevel;
  // Standard error of the server and the broker kept in server.err and broker.err of the folder
  // (for tests that read the logs: logFiles()).
  bool keepErrors = false;
};

class DevServer {
 public:
  static constexpr const char* kDemoUser = "demo";

  explicit DevServer(DevServerOptions options = {}) : options_(std::move(options)), demoPassword_("demo-" + std::to_string(::getpid())) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ff-devserver-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    brokerPort_ = freePort();
    startBroker();
    apiPort_ = freePort();
    if (options_.recordRequests || options_.keepErrors) requestLog_ = dir_ / "server.err";
    startServer();
  }
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;
  ~DevServer() {
    server_.reset();
    broker_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  int apiPort() const { return apiPort_; }
  int brokerPort() const { return brokerPort_; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(apiPort_) + "/api/"; }
  const std::string& demoPassword() const { return demoPassword_; }
  std::filesystem::path dbPath() const { return dir_ / "game.db"; }
  // Every file the server and the broker wrote to: output, and errors with keepErrors.
  std::vector<std::filesystem::path> logFiles() const {
    std::vector<std::filesystem::path> files{dir_ / "server.log", dir_ / "broker.log"};
    if (options_.keepErrors) {
      files.push_back(dir_ / "server.err");
      files.push_back(dir_ / "broker.err");
    }
    return files;
  }
  // Whether the server still runs; false after a crash (or kill()).
  bool serverRunning() { return server_ && server_->running(); }
  int serverExitStatus() const { return server_ ? server_->exitStatus() : -1; }
  // SIGKILL to the server: no clean shutdown, the database as a crash leaves it.
  void kill() { server_->kill(); }
  // The server again, on the same port and database (the demo account is kept, not made anew).
  void restart() {
    server_.reset();
    startServer();
  }

  // SIGKILL to the broker, and the broker again on the same port and state (the player logins the
  // server made are kept).
  void killBroker() { broker_->kill(); }
  void restartBroker() {
    broker_.reset();
    startBroker();
  }

  // With recordRequests: every API request the server has answered so far, as "METHOD target"
  // ("POST /api/user-plot/forest"), in the order it answered them; a refused one ends in
  // " refused with CODE: reason".
  std::vector<std::string> apiRequests() const {
    std::vector<std::string> requests;
    if (requestLog_.empty()) return requests;
    std::ifstream log(requestLog_);
    const std::string marker = "api: ";
    for (std::string line; std::getline(log, line);) {
      const auto at = line.find(marker);
      if (at == std::string::npos) continue;
      requests.push_back(line.substr(at + marker.size()));
    }
    return requests;
  }

 private:
  void startBroker() {
    broker_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{std::string(FF_SOURCE_DIR) + "/scripts/broker/start-broker.sh", (dir_ / "broker").string(),
                                 std::to_string(brokerPort_)},
        dir_ / "broker.log", std::vector<std::string>{},
        options_.keepErrors ? dir_ / "broker.err" : std::filesystem::path());
    waitForPort(brokerPort_, *broker_, "mosquitto");
  }

  void startServer() {
    // The client sends its start-up requests (about twenty) at once, each on a connection of its
    // own: enough workers to answer them all together with the test's own calls.
    const std::string level = !options_.logLevel.empty() ? options_.logLevel : options_.recordRequests ? "debug" : "error";
    std::vector<std::string> args{FF_FARMFIGHT_SERVER, "--listen", "127.0.0.1:" + std::to_string(apiPort_), "--db",
                                  dbPath().string(), "--seed-demo", "--mqtt-host", "127.0.0.1",
                                  "--mqtt-port", std::to_string(brokerPort_), "--mqtt-admin-file",
                                  (dir_ / "broker" / "admin.credentials").string(), "--password-cost", "min",
                                  "--http-threads", "64", "--log-level", level};
    args.insert(args.end(), options_.serverArgs.begin(), options_.serverArgs.end());
    server_ = std::make_unique<ChildProcess>(std::move(args), dir_ / "server.log",
                                             std::vector<std::string>{"FARMFIGHT_DEMO_PASSWORD=" + demoPassword_},
                                             requestLog_);
    waitForPort(apiPort_, *server_, "farmfight-server");
  }

  static void waitForPort(int port, ChildProcess& process, const char* what) {
    for (int i = 0; i < 400; ++i) {
      if (portOpen(port)) return;
      if (!process.running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error(std::string(what) + " did not start on port " + std::to_string(port));
  }

  DevServerOptions options_;
  std::string demoPassword_;
  std::filesystem::path dir_;
  std::filesystem::path requestLog_;
  int brokerPort_ = 0;
  int apiPort_ = 0;
  std::unique_ptr<ChildProcess> broker_;
  std::unique_ptr<ChildProcess> server_;
};

}  // namespace ff::test
