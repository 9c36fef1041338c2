#pragma once

#include "accounts/Authenticator.hpp"
#include "accounts/PasswordHasher.hpp"
#include "api/AccountApi.hpp"
#include "api/BattleApi.hpp"
#include "api/ChestEggApi.hpp"
#include "api/FarmApi.hpp"
#include "api/FriendApi.hpp"
#include "api/ShopApi.hpp"
#include "api/StorageApi.hpp"
#include "api/WarriorApi.hpp"
#include "app/Clock.hpp"
#include "app/ServerConfig.hpp"
#include "db/Database.hpp"
#include "http/ApiRouter.hpp"
#include "http/HttpServer.hpp"
#include "push/PushChannel.hpp"
#include "rules/RandomSource.hpp"

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace ff::server {

// The whole game server: database, push channel, the API groups and the HTTP listener. main()
// runs one; tests run several in-process, each on its own port and database.
class ServerApp {
 public:
  explicit ServerApp(ServerConfig config, std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>(),
                     std::shared_ptr<RandomSource> random = std::make_shared<SystemRandom>());
  ~ServerApp();
  ServerApp(const ServerApp&) = delete;
  ServerApp& operator=(const ServerApp&) = delete;

  // Opens and migrates the database, fills the catalogue, makes the demo account when asked and
  // connects to the broker. Throws std::runtime_error with a readable message on failure.
  void open();
  // Binds the listener and serves in the background; throws when the address cannot be bound.
  void start();
  void stop();
  int port() const { return port_; }

  // The demo password when --seed-demo made or updated the demo account.
  const std::optional<std::string>& demoPassword() const { return demoPassword_; }

  // Makes a player account (tests and tools); throws std::runtime_error for a name that is not allowed.
  std::int64_t createUser(const std::string& username, const std::string& password);

  Database& database() { return *db_; }
  PushChannel& push() { return *push_; }

 private:
  ServerConfig config_;
  std::shared_ptr<const Clock> clock_;
  std::shared_ptr<RandomSource> random_;
  std::unique_ptr<PasswordHasher> hasher_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<PushChannel> push_;
  std::unique_ptr<Authenticator> auth_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<HttpServer> http_;
  std::unique_ptr<ApiRouter> router_;
  std::unique_ptr<AccountApi> accountApi_;
  std::unique_ptr<FarmApi> farmApi_;
  std::unique_ptr<WarriorApi> warriorApi_;
  std::unique_ptr<BattleApi> battleApi_;
  std::unique_ptr<ShopApi> shopApi_;
  std::unique_ptr<StorageApi> storageApi_;
  std::unique_ptr<ChestEggApi> chestEggApi_;
  std::unique_ptr<FriendApi> friendApi_;
  std::thread listener_;
  int port_ = 0;
  std::optional<std::string> demoPassword_;
};

}  // namespace ff::server
