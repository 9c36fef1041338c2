/*
 * Builds the server's objects, serves HTTP on a background thread and shuts it down again. open()
 * creates things in the order they need each other: hasher and database first, then the demo
 * account and push channel, then the services, HTTP server, router and API groups. start() needs
 * open() to have run, binds on the caller's thread so that a failure is thrown there, and then
 * hands the listening loop to listener_. createUser() also relies on the hasher and database from
 * open().
 */
#include "app/ServerApp.hpp"

#include "accounts/Tokens.hpp"
#include "app/DemoSeeder.hpp"
#include "log/Log.hpp"
#include "http/Envelope.hpp"
#include "push/BrokerCredentials.hpp"
#include "push/MqttPush.hpp"
#include "store/Items.hpp"
#include "store/Users.hpp"

#include <fmt/format.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <filesystem>
#include <stdexcept>

namespace ff::server {

namespace {

// The HTTP library listens with a backlog of 5, so a burst of new connections (64 clients starting
// at once) overflows the accept queue and waits for SYN retries. Listening again on the same socket
// only widens its queue; the socket is found among our descriptors by its address.
void widenBacklog(int port) {
  // Asks about each descriptor number in turn. Closed numbers and plain files make getsockopt
  // fail, and sockets that do not listen report 0, so both are skipped.
  for (int fd = 0; fd < 1024; ++fd) {
    int listening = 0;
    socklen_t length = sizeof listening;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || listening == 0) continue;
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) continue;
    // Stays 0 for other address families, such as Unix sockets, and so cannot match a real port.
    int bound = 0;
    if (address.ss_family == AF_INET) bound = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6) bound = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    // No break here: every listening socket on this port is widened. The kernel may cap the queue
    // below SOMAXCONN.
    if (bound == port) ::listen(fd, SOMAXCONN);
  }
}

}  // namespace

// Only stores its arguments; nothing is opened yet. The clock is shared, so a test can keep its
// own handle and move the time while the server runs.
ServerApp::ServerApp(ServerConfig config, std::shared_ptr<const Clock> clock, std::shared_ptr<RandomSource> random)
    : config_(std::move(config)), clock_(std::move(clock)), random_(std::move(random)) {}

// The thread must be joined before the members go: destroying a joinable std::thread ends the
// process.
ServerApp::~ServerApp() { stop(); }

void ServerApp::open() {
  hasher_ = std::make_unique<PasswordHasher>(config_.passwordCost);
  // Written back into config_, so the folder, the database and the log line below use the same
  // path.
  if (config_.dbPath.empty()) config_.dbPath = ServerConfig::defaultDbPath();
  const auto folder = std::filesystem::path(config_.dbPath).parent_path();
  // A bare file name such as "farm.db" has no parent folder, and there is nothing to create.
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error(fmt::format("cannot make the folder {}: {}", folder.string(), error.message()));
  }
  db_ = std::make_unique<Database>(config_.dbPath, config_.dbConnections);
  db_->migrate();
  // Needs the tables from migrate(). It runs at each open, so a changed growthScale is passed on
  // at the next start.
  db_->write([&](Connection& c) { Items::syncCatalog(c, clock_->now(), config_.growthScale); });
  ff::log::infof("database {} at schema version {}", config_.dbPath, db_->schemaVersion());

  if (config_.seedDemo) {
    // Without a configured password each start draws a new one, and seed() also sets it on
    // existing demo accounts, so the one from the last run stops working.
    const std::string password = config_.demoPassword.value_or(Tokens::randomPassword(12));
    DemoSeeder seeder(*db_, *hasher_, *clock_, *random_);
    if (seeder.seed(password)) ff::log::info("made the demo account");
    demoPassword_ = password;
  }

  if (config_.mqttEnabled) {
    const std::string adminFile = config_.mqttAdminFile.empty()
                                      ? ServerConfig::defaultBrokerDir() + "/admin.credentials"
                                      : config_.mqttAdminFile;
    // Started while still a local, so if start() throws, push_ stays empty.
    auto mqtt = std::make_unique<MqttPush>(config_.mqttHost, config_.mqttPort, BrokerCredentials::load(adminFile));
    mqtt->start(std::chrono::seconds(10));
    push_ = std::move(mqtt);
  } else {
    push_ = std::make_unique<NoPush>();
  }

  auth_ = std::make_unique<Authenticator>(*db_, *clock_);
  // The clock counts seconds, so hours are converted: 24 hours become 86400.
  services_ = std::make_unique<Services>(Services{*db_, *clock_, *random_, *push_, *hasher_,
                                                  config_.tokenLifetimeHours * 3600});
  HttpLimits limits;
  limits.threads = config_.httpThreads;
  limits.requestTime = std::chrono::seconds(config_.httpRequestSeconds);
  limits.idleTime = std::chrono::seconds(config_.httpIdleSeconds);
  limits.requestsPerConnection = config_.httpRequestsPerConnection;
  limits.maxConnections = config_.httpMaxConnections;
  limits.maxConnectionsPerPeer = config_.httpMaxConnectionsPerPeer;
  http_ = std::make_unique<HttpServer>(limits);
  // The router refuses big bodies itself with an envelope; this only stops absurd ones.
  http_->set_payload_max_length(8 * 1024 * 1024);
  // Answers go out in two writes (head, body); without TCP_NODELAY the body waits for the client's
  // delayed ACK, some 40 ms per request. Accepted sockets inherit it from the listening socket.
  http_->set_socket_options([](socket_t sock) {
    httplib::default_socket_options(sock);
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  });
  // Gives errors raised by the HTTP library the same JSON envelope. A 404 for /nope says "Unknown
  // path /nope"; a 413 says "HTTP error 413".
  http_->set_error_handler([](const httplib::Request& request, httplib::Response& response) {
    const int status = response.status;
    response.set_content(Envelope::fail(status, status == 404 ? fmt::format("Unknown path {}", request.path)
                                                             : fmt::format("HTTP error {}", status)),
                         "application/json");
  });
  // The failure is told by the envelope's code while the HTTP status is 200, which also keeps the
  // error handler above from replacing the body. The exception's own text is neither logged nor
  // sent.
  http_->set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
    ff::log::errorf("api: {} {} failed outside a handler", request.method, request.path);
    response.status = 200;
    response.set_content(Envelope::fail(code::kInternal, "The server could not finish the request"),
                         "application/json");
  });
  router_ = std::make_unique<ApiRouter>(*http_, *auth_, *push_);
  accountApi_ = std::make_unique<AccountApi>(*services_);
  farmApi_ = std::make_unique<FarmApi>(*services_);
  warriorApi_ = std::make_unique<WarriorApi>(*services_);
  battleApi_ = std::make_unique<BattleApi>(*services_);
  shopApi_ = std::make_unique<ShopApi>(*services_);
  storageApi_ = std::make_unique<StorageApi>(*services_);
  chestEggApi_ = std::make_unique<ChestEggApi>(*services_);
  friendApi_ = std::make_unique<FriendApi>(*services_);
  // Routes are bound here, before start() lets the first request in.
  accountApi_->bind(*router_);
  farmApi_->bind(*router_);
  warriorApi_->bind(*router_);
  battleApi_->bind(*router_);
  shopApi_->bind(*router_);
  storageApi_->bind(*router_);
  chestEggApi_->bind(*router_);
  friendApi_->bind(*router_);
}

void ServerApp::start() {
  if (!http_) throw std::runtime_error("open() the server before starting it");
  // Port 0 lets the system choose; port_ then holds the real number, known before the thread
  // starts.
  if (config_.port == 0) {
    port_ = http_->bind_to_any_port(config_.host);
    if (port_ <= 0) throw std::runtime_error(fmt::format("cannot listen on {}", config_.host));
  } else {
    if (!http_->bind_to_port(config_.host, config_.port)) {
      throw std::runtime_error(fmt::format("cannot listen on {}:{} (in use?)", config_.host, config_.port));
    }
    port_ = config_.port;
  }
  widenBacklog(port_);
  listener_ = std::thread([this] { http_->listen_after_bind(); });
}

void ServerApp::stop() {
  // Makes listen_after_bind() return; without it the join below would wait forever. Both tests let
  // stop() run before start(), or a second time from the destructor.
  if (http_) http_->stop();
  if (listener_.joinable()) listener_.join();
}

std::int64_t ServerApp::createUser(const std::string& username, const std::string& password) {
  if (!Users::validUsername(username)) throw std::runtime_error(fmt::format("bad user name {}", username));
  // Hashed before the write begins, because Argon2id is slow by design and would hold up the
  // database.
  const std::string hash = hasher_->hash(password);
  return db_->write([&](Connection& c) { return Users::create(c, username, hash, clock_->now()); });
}

}  // namespace ff::server
