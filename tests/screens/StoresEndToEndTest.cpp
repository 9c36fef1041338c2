#include "DriverProcess.hpp"
#include "engine/Preferences.hpp"
#include "json/Codec.hpp"
#include "models/AccountModels.hpp"
#include "models/Config.hpp"
#include "models/HttpTransportResponse.hpp"
#include "models/ShopModels.hpp"
#include "screens/NumberText.hpp"
#include "support/Ports.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <thread>

namespace ff::test {
namespace {

// A program run as a child with its standard output and error in one file, stopped with SIGTERM.
class LoggedProcess {
 public:
  LoggedProcess(std::vector<std::string> argv, const std::filesystem::path& output) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) {
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
      }
      std::vector<char*> args;
      for (auto& arg : argv) args.push_back(arg.data());
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
  }
  LoggedProcess(const LoggedProcess&) = delete;
  LoggedProcess& operator=(const LoggedProcess&) = delete;
  ~LoggedProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

// Waits in real time until `done` holds; `step` runs between checks (the client under the driver
// runs frames only while it carries out a command).
bool waitFor(const std::function<bool()>& done, double seconds, const std::function<void()>& step = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (step) {
      step();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return true;
}

// The answered requests of the server's request log ("api: GET /api/friend"), in log order.
std::vector<std::string> answered(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::vector<std::string> out;
  const std::string mark = "DEBUG api: ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(mark, 0) == 0) out.push_back(line.substr(mark.size()));
  }
  return out;
}

std::size_t countOf(const std::vector<std::string>& lines, const std::string& line, std::size_t from = 0) {
  return static_cast<std::size_t>(std::count(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                                             lines.end(), line));
}

// The game client, the development server and a real broker: sign in, the loading screen's
// requests all answered by the server, and a purchase made on the server by the same player whose
// pushes make the client read its wallet, inventory and warehouse again.
TEST(StoresEndToEndTest, StartUpRequestsAreAnsweredAndAServerChangeReloadsItsStores) {
#ifndef FF_FARMFIGHT_SERVER
  GTEST_SKIP() << "built without the server";
#else
  const auto folder = std::filesystem::temp_directory_path() / ("ff-stores-e2e-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const int brokerPort = freePort();
  LoggedProcess broker({std::string(FF_SOURCE_DIR) + "/scripts/broker/start-broker.sh", (folder / "broker").string(),
                        std::to_string(brokerPort)},
                       folder / "broker.log");
  ASSERT_TRUE(waitFor([&] { return portOpen(brokerPort); }, 10)) << "mosquitto did not start";
  const int apiPort = freePort();
  const std::string password = "e2e-demo-pw";
  const auto serverLog = folder / "server.log";
  LoggedProcess server({FF_FARMFIGHT_SERVER, "--listen", "127.0.0.1:" + std::to_string(apiPort), "--db",
                        (folder / "game.db").string(), "--seed-demo", "--demo-password", password, "--mqtt-port",
                        std::to_string(brokerPort), "--mqtt-admin-file", (folder / "broker/admin.credentials").string(),
                        "--password-cost", "min", "--log-level", "debug"},
                       serverLog);
  ASSERT_TRUE(waitFor([&] { return portOpen(apiPort); }, 20)) << "the server did not start";

  DriverProcess client({"--api-url", "http://127.0.0.1:" + std::to_string(apiPort) + "/api/", "--mqtt-host",
                        "127.0.0.1", "--mqtt-port", std::to_string(brokerPort), "--prefs", (folder / "prefs.json").string(),
                        "--cache-dir", (folder / "cache").string()});
  ASSERT_EQ(client.send("type UF_Input demo"), R"({"ok":true})");
  ASSERT_EQ(client.send("type PF_Input " + password), R"({"ok":true})");
  ASSERT_EQ(client.send("tap Login_Button"), R"({"ok":true})");
  ASSERT_EQ(client.send("until scene LoadingScene 20"), R"({"ok":true})");

  const std::vector<std::string> startUp = {
      "GET /api/wallet/detail",
      "GET /api/profile/detail",
      "GET /api/maps-level",
      "GET /api/plant/get-default",
      "GET /api/enemy/get-default",
      "GET /api/friend",
      "GET /api/friend/by-status?status=ACCEPTED",
      "GET /api/friend/by-status?status=PENDING",
      "GET /api/battle/enemy/history?page=1&pageSize=100",
      "GET /api/profile/rank/detail",
      "GET /api/storage/crafting-egg-open-fee",
      "GET /api/shop/search?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC",
      "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=goods",
      "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=seed",
      "GET /api/user-plot/detail",
      "GET /api/user-plot/weather",
      "GET /api/character/user",
      "GET /api/storage/reward-chests",
      "GET /api/wallet/storage",
      "GET /api/storage?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC",
  };
  auto allAnswered = [&] {
    const auto lines = answered(serverLog);
    for (const auto& request : startUp) {
      if (countOf(lines, request) == 0) return false;
    }
    return true;
  };
  // The loading screen waits for no reply: the home screen comes whatever has arrived.
  ASSERT_EQ(client.send("until scene HomeScene 30"), R"({"ok":true})");
  auto frames = [&] { client.send("frames 10"); };

  // A player has one session at a time (a sign-in of the test's own would end the client's), so the
  // change on the server's side is made with the token the client keeps in its preferences.
  httplib::Client api("127.0.0.1", apiPort);
  const std::string token = engine::Preferences(folder / "prefs.json").getString(std::string(Config::ACCES_TOKEN_PREF));
  ASSERT_EQ(token.size(), 64u) << "the client keeps its access token";
  const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
  EXPECT_TRUE(waitFor(allAnswered, 20, frames));
  for (const auto& request : startUp) EXPECT_EQ(countOf(answered(serverLog), request), 1u) << request;

  // The client is online once the server has seen its mark on the state topic.
  auto online = [&] {
    auto profile = api.Get("/api/profile/detail", bearer);
    if (!profile) return false;
    const auto data = json::decode<HttpTransportResponse<ProfileModel>>(profile->body).Data;
    return data && data->isOnline == 1;
  };
  ASSERT_TRUE(waitFor(online, 20)) << "the client never came online on the push channel";

  // The shop's bag of seeds, which goes to the warehouse too.
  int seedsId = 0;
  auto shop = api.Get("/api/shop/search?page=1&pageSize=200", bearer);
  ASSERT_TRUE(shop);
  const auto products = json::decode<HttpTransportResponse<DataShop>>(shop->body).Data;
  ASSERT_TRUE(products && products->data);
  for (const auto& product : *products->data) {
    if (product && product->itemCode == "HAT_GIONG") seedsId = product->itemId;
  }
  ASSERT_NE(seedsId, 0);

  // Buy one bag of seeds on the server. The subscription may be confirmed a moment after the online
  // mark, so a purchase whose pushes found nobody listening is made again (at most three).
  const std::string inventoryReload = "GET /api/storage?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC";
  bool reloaded = false;
  std::size_t buyAt = 0;
  for (int attempt = 0; attempt < 3 && !reloaded; ++attempt) {
    const std::string body = R"({"itemId":)" + std::to_string(seedsId) + R"(,"quantity":1})";
    ASSERT_TRUE(api.Post("/api/shop/buy", bearer, body, "application/json"));
    // The request log from just after this purchase on.
    const auto lines = answered(serverLog);
    const auto purchase = std::find(lines.rbegin(), lines.rend(), "POST /api/shop/buy");
    ASSERT_NE(purchase, lines.rend());
    buyAt = static_cast<std::size_t>(lines.rend() - purchase);
    reloaded = waitFor([&] { return countOf(answered(serverLog), inventoryReload, buyAt) > 0; }, 5, frames);
  }
  ASSERT_TRUE(reloaded) << "no inventory reload after the purchase";
  EXPECT_TRUE(waitFor(
      [&] {
        const auto lines = answered(serverLog);
        return countOf(lines, "GET /api/wallet/detail", buyAt) > 0 &&
               countOf(lines, "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=goods", buyAt) > 0 &&
               countOf(lines, "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=seed", buyAt) > 0;
      },
      10, frames));

  // The refreshed wallet reaches the home screen.
  auto wallet = api.Get("/api/wallet/detail", bearer);
  ASSERT_TRUE(wallet);
  const auto balance = json::decode<HttpTransportResponse<WalletModel>>(wallet->body).Data;
  ASSERT_TRUE(balance);
  EXPECT_EQ(client.send("until text coinNumber " + screens::realText(balance->balance) + " 10"), R"({"ok":true})");

  // FF_STORES_E2E_LOG=<file> keeps the server's log, request log included.
  if (const char* keep = std::getenv("FF_STORES_E2E_LOG")) {
    std::filesystem::copy_file(serverLog, keep, std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_EQ(client.quit(), 0);
  std::filesystem::remove_all(folder);
#endif
}

}  // namespace
}  // namespace ff::test
