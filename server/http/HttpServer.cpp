#include "http/HttpServer.hpp"

#include "http/ConnectionStream.hpp"
#include "http/RequestFraming.hpp"
#include "log/Log.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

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
  while (answer(*connection)) {
    switch (takeNext(*connection)) {
      case Next::Here: continue;
      case Next::Later: poller_.awaitNext(connection); return;
      case Next::Never: break;
    }
    break;
  }
  poller_.finish(connection);
}

bool HttpServer::answer(ClientConnection& connection) {
  const bool last = connection.answered + 1 >= limits_.requestsPerConnection;
  bool closedByClient = false;
  bool answered = false;
  bool broken = true;
  try {
    ConnectionStream stream(connection, connection.deadline, limits_.writeTime);
    answered = process_request(stream, last, closedByClient, nullptr);
    broken = stream.broken();
  } catch (const std::exception& error) {
    ff::log::errorf("http: a request from {} failed: {}", connection.peer, error.what());
  }
  ++connection.answered;
  return answered && !broken && !closedByClient && !last;
}

HttpServer::Next HttpServer::takeNext(ClientConnection& connection) {
  // A busy client sends its next request right after the answer. It is taken here rather than
  // through the poller, which would cost two thread switches per request; the wait is a moment
  // only, so no client can hold the worker.
  constexpr int kMomentMs = 1;
  if (connection.pending.empty()) {
    pollfd fd{connection.fd, POLLIN, 0};
    if (::poll(&fd, 1, kMomentMs) <= 0) return Next::Later;
    char block[16 * 1024];
    const ssize_t n = ::recv(connection.fd, block, sizeof block, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Next::Later;
    if (n <= 0) return Next::Never;
    connection.pending.assign(block, static_cast<std::size_t>(n));
  }
  connection.deadline = ClientConnection::Clock::now() + limits_.requestTime;
  const auto state = RequestFraming::inspect(connection.pending, limits_.maxHeadBytes, limits_.maxGatheredBody);
  return state == RequestFraming::State::Ready ? Next::Here : Next::Later;
}

}  // namespace ff::server
