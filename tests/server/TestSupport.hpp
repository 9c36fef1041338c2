#pragma once

// Helpers shared by the server tests: temporary folders, free loopback ports, a mosquitto broker
// started from scripts/broker, an in-process server and an HTTP client that sends requests the way
// the game client does (its own query-string and body builders) and decodes answers with the
// client's codec.

#include "app/ServerApp.hpp"
#include "models/AccountModels.hpp"
#include "models/FarmModels.hpp"
#include "models/LoginModels.hpp"
#include "models/ShopModels.hpp"
#include "models/WarriorModels.hpp"
#include "models/HttpTransportResponse.hpp"
#include "store/Items.hpp"
#include "store/Users.hpp"
#include "net/Parameters.hpp"
#include "json/Codec.hpp"

#include <httplib.h>

#include "support/Ports.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace ff::server::test {

// A folder under /tmp that is removed with its contents at the end.
class TempDir : public ff::test::TempFolder {
 public:
  TempDir() : TempFolder("ff-server") {}
  std::string file(const std::string& name) const { return (path() / name).string(); }
};

using ff::test::freePort;
using ff::test::portOpen;

// A child process started with argv, stopped with SIGTERM at the end. Its standard output goes to
// `outputFile` when one is given.
class ChildProcess {
 public:
  ChildProcess(std::vector<std::string> argv, const std::string& outputFile = "") {
    // Made before the fork, so the child allocates nothing: another thread may hold the
    // allocator's lock at that moment.
    std::vector<char*> args;
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    const int out =
        outputFile.empty() ? -1 : ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_ = ::fork();
    if (pid_ == 0) {
      if (out >= 0) ::dup2(out, STDOUT_FILENO);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    if (out >= 0) ::close(out);
  }
  ~ChildProcess() { stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // SIGTERM, then the exit status (or -1 when it had to be killed).
  int stop() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
    return status_ = -1;
  }

 private:
  pid_t pid_ = 0;
  int status_ = -1;
};

// mosquitto with the dynamic-security plugin, as scripts/broker/start-broker.sh sets it up.
class Broker {
 public:
  Broker() : port_(freePort()) {
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        std::string(FF_SOURCE_DIR) + "/scripts/broker/start-broker.sh", dir_.file("broker"), std::to_string(port_)});
    for (int i = 0; i < 100 && !portOpen(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!portOpen(port_)) throw std::runtime_error("mosquitto did not start");
  }
  int port() const { return port_; }
  std::string adminFile() const { return dir_.file("broker/admin.credentials"); }
  std::string stateDir() const { return dir_.file("broker"); }

 private:
  TempDir dir_;
  int port_;
  std::unique_ptr<ChildProcess> process_;
};

struct Raw {
  int status = 0;
  std::string body;
};

// Sends requests as the game client builds them: GET with the query string, POST with the JSON body
// of the map (or null), PUT with both; "Content-Type: application/json" and the bearer token.
class ApiClient {
 public:
  explicit ApiClient(int port) : http_("127.0.0.1", port) { http_.set_read_timeout(30); }

  void setToken(std::string token) { token_ = std::move(token); }
  const std::string& token() const { return token_; }

  Raw get(const std::string& path, const std::optional<Parameters>& params = std::nullopt) {
    return send("GET", path + queryString(params), "");
  }
  Raw post(const std::string& path, const std::optional<Parameters>& params = std::nullopt) {
    return send("POST", path, jsonBody(params));
  }
  Raw put(const std::string& path, const std::optional<Parameters>& params = std::nullopt) {
    return send("PUT", path + queryString(params), jsonBody(params));
  }
  Raw send(const std::string& method, const std::string& path, const std::string& body) {
    httplib::Headers headers;
    if (!token_.empty()) headers.emplace("Authorization", "Bearer " + token_);
    const std::string target = "/api/" + path;
    httplib::Result result = method == "GET"    ? http_.Get(target.c_str(), headers)
                             : method == "POST" ? http_.Post(target.c_str(), headers, body, "application/json")
                                                : http_.Put(target.c_str(), headers, body, "application/json");
    if (!result) return {0, ""};
    return {result->status, result->body};
  }

 private:
  httplib::Client http_;
  std::string token_;
};

// The answer decoded as the client decodes it.
template <class T>
HttpTransportResponse<T> envelope(const Raw& raw) {
  EXPECT_EQ(raw.status, 200) << raw.body;
  return ff::json::decode<HttpTransportResponse<T>>(raw.body);
}

// The data of a successful answer; fails the test on a refusal.
template <class T>
Ref<T> ok(const Raw& raw) {
  auto answer = envelope<T>(raw);
  EXPECT_EQ(answer.Success, 1) << raw.body;
  return answer.Data;
}

// The code of a refused answer (and checks that it is a refusal with a message).
inline int refusal(const Raw& raw) {
  auto answer = envelope<RawJson>(raw);
  EXPECT_EQ(answer.Success, 0) << raw.body;
  EXPECT_FALSE(answer.Message.empty()) << raw.body;
  return answer.Code;
}

// An in-process server on a free port with its own database and a clock that tests move.
class TestServer {
 public:
  // `configure` changes the settings further before the server opens.
  explicit TestServer(std::optional<int> brokerPort = std::nullopt, std::string adminFile = "",
                      std::string dbPath = "", std::shared_ptr<ManualClock> clock = nullptr,
                      const std::function<void(ServerConfig&)>& configure = nullptr)
      : clock_(clock ? std::move(clock) : std::make_shared<ManualClock>(1'700'000'000)) {
    ServerConfig config;
    config.port = 0;
    config.dbPath = dbPath.empty() ? dir_.file("game.db") : dbPath;
    config.passwordCost = PasswordHasher::Cost::Min;
    config.httpThreads = 16;
    config.dbConnections = 4;
    config.mqttEnabled = brokerPort.has_value();
    if (brokerPort) {
      config.mqttPort = *brokerPort;
      config.mqttAdminFile = adminFile;
    }
    if (configure) configure(config);
    app_ = std::make_unique<ServerApp>(config, clock_);
    app_->open();
    app_->start();
  }

  int port() const { return app_->port(); }
  ManualClock& clock() { return *clock_; }
  ServerApp& app() { return *app_; }

  // A new player and a client signed in as them.
  std::unique_ptr<ApiClient> player(const std::string& name, const std::string& password = "secret-pw") {
    app_->createUser(name, password);
    auto client = std::make_unique<ApiClient>(port());
    client->setToken(login(name, password));
    return client;
  }

  // Stock and keys handed out directly, as the game would after chests or purchases.
  void grant(const std::string& name, std::string_view itemCode, int quantity) {
    app_->database().write([&](Connection& c) {
      Items::add(c, Users::byName(c, name)->id, Items::byCode(c, itemCode).id, quantity, clock_->now(), "gift");
    });
  }
  void giveKeys(const std::string& name, int keys) {
    app_->database().write([&](Connection& c) { Users::changeKeys(c, Users::byName(c, name)->id, keys, clock_->now()); });
  }
  std::int64_t itemId(std::string_view itemCode) {
    return app_->database().read([&](Connection& c) { return Items::byCode(c, itemCode).id; });
  }

  // Every row of every game table as text, to prove that a refused request changed nothing.
  std::string snapshot() {
    return app_->database().read([](Connection& c) {
      std::vector<std::string> tables;
      {
        auto list = c.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (list.step()) tables.push_back(list.text(0));
      }
      std::string out;
      for (const auto& table : tables) {
        // Table names come from sqlite_master, not from outside input.
        auto rows = c.prepare("SELECT * FROM " + table + " ORDER BY rowid");
        out += "[" + table + "]\n";
        while (rows.step()) {
          for (int column = 0; column < rows.columnCount(); ++column) out += rows.text(column) + "|";
          out += "\n";
        }
      }
      return out;
    });
  }

  std::string login(const std::string& name, const std::string& password) {
    ApiClient anonymous(port());
    auto data = ok<LoginData>(anonymous.post("auth/login", Parameters{{"username", name}, {"password", password}}));
    return data ? data->accessToken : "";
  }

 private:
  TempDir dir_;
  std::shared_ptr<ManualClock> clock_;
  std::unique_ptr<ServerApp> app_;
};

}  // namespace ff::server::test
