#include "http/HttpServer.hpp"

#include "http/ConnectionStream.hpp"
#include "log/Log.hpp"

#include <algorithm>

namespace ff::server {

namespace {

// The library hands each accepted socket to its task queue. This one runs the hand-over on the
// listening thread itself: admitting a connection only registers it with the poller.
class RunAtOnce final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override {}
};

}  // namespace

HttpServer::HttpServer(HttpLimits limits)
    : limits_(limits),
      workers_(static_cast<std::size_t>(std::max(1, limits.threads))),
      poller_(limits, [this](std::shared_ptr<ClientConnection> connection) {
        workers_.enqueue([this, connection = std::move(connection)] { serve(connection); });
      }) {
  new_task_queue = [] { return new RunAtOnce; };
  // The library states these in its Keep-Alive answer header; the poller enforces them.
  set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTime).count());
  set_keep_alive_max_count(static_cast<std::size_t>(limits_.requestsPerConnection));
}

HttpServer::~HttpServer() { stop(); }

void HttpServer::stop() {
  httplib::Server::stop();
  std::call_once(stopped_, [this] {
    poller_.stop();
    workers_.shutdown();
  });
}

bool HttpServer::process_and_close_socket(socket_t sock) {
  poller_.admit(sock);
  return true;
}

void HttpServer::serve(const std::shared_ptr<ClientConnection>& connection) {
  const bool last = connection->answered + 1 >= limits_.requestsPerConnection;
  bool closedByClient = false;
  bool answered = false;
  bool broken = true;
  try {
    ConnectionStream stream(*connection, connection->deadline, limits_.writeTime);
    answered = process_request(stream, last, closedByClient, nullptr);
    broken = stream.broken();
  } catch (const std::exception& error) {
    ff::log::errorf("http: a request from {} failed: {}", connection->peer, error.what());
  }
  ++connection->answered;
  if (answered && !broken && !closedByClient && !last) {
    poller_.awaitNext(connection);
  } else {
    poller_.finish(connection);
  }
}

}  // namespace ff::server
