/*
 * Holds client connections on one epoll thread until a whole request has arrived, then hands them
 * to the dispatch callback. Other threads pass connections in through admit() and awaitNext(),
 * which queue them in the inbox and wake the thread. The mutex guards the inbox, the counts and
 * the stop flag, while the waiting connections and the next deadline belong to the poller thread
 * alone. A dispatched connection stays counted until it comes back through awaitNext() and is
 * closed here, or is given to finish().
 */
#include "http/ConnectionPoller.hpp"

#include "http/Envelope.hpp"
#include "http/RequestFraming.hpp"
#include "log/Log.hpp"

#include <fmt/format.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ff::server {

namespace {

using Clock = ClientConnection::Clock;

const char* reason(int status) {
  switch (status) {
    case 408: return "Request Timeout";
    case 431: return "Request Header Fields Too Large";
    default: return "Service Unavailable";
  }
}

// A last answer before closing, sent only if the socket takes it at once.
void sendRefusal(int fd, int status, const char* message) {
  const std::string body = Envelope::fail(status, message);
  const std::string answer =
      fmt::format("HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                  status, reason(status), body.size(), body);
  // The poller thread sends these too, so it must not block on a slow client. MSG_NOSIGNAL makes a
  // vanished client an ignored error instead of a SIGPIPE.
  [[maybe_unused]] const ssize_t sent = ::send(fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

}  // namespace

ConnectionPoller::ConnectionPoller(HttpLimits limits, Dispatch dispatch)
    : limits_(limits), dispatch_(std::move(dispatch)) {
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wakeFd_;
  if (epoll_ < 0 || wakeFd_ < 0 || ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeFd_, &event) != 0) {
    // Saved first, because the close calls below may overwrite errno.
    const std::string error = std::strerror(errno);
    if (epoll_ >= 0) ::close(epoll_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    throw std::runtime_error("cannot watch connections: " + error);
  }
  thread_ = std::thread([this] { run(); });
}

ConnectionPoller::~ConnectionPoller() {
  // The thread must have ended before the descriptors it waits on are closed.
  stop();
  ::close(epoll_);
  ::close(wakeFd_);
}

void ConnectionPoller::admit(int fd) {
  // The object owns the socket from here on, so each early return below closes it.
  auto connection = std::make_shared<ClientConnection>(fd, ClientConnection::peerAddress(fd));
  const char* refusal = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;  // closed with the last reference
    const int fromPeer = perPeer_.count(connection->peer) != 0 ? perPeer_[connection->peer] : 0;
    // The counts include connections out with a worker. With a limit of 256 per address, the 257th
    // is turned away.
    if (open_ >= limits_.maxConnections) {
      refusal = "The server has too many connections open; try again later";
    } else if (fromPeer >= limits_.maxConnectionsPerPeer) {
      refusal = "There are too many connections from your address; close some first";
    } else {
      ++open_;
      ++perPeer_[connection->peer];
      connection->deadline = Clock::now() + limits_.idleTime;
      inbox_.push_back(connection);
    }
  }
  if (refusal != nullptr) {
    ff::log::debugf("http: turned away a connection from {}: {}", connection->peer, refusal);
    sendRefusal(fd, 503, refusal);
    return;
  }
  wake();
}

void ConnectionPoller::awaitNext(std::shared_ptr<ClientConnection> connection) {
  // Written without the lock, which is fine only because the poller cannot see the connection
  // until it is queued. Bytes left over from the last read already belong to a request, so they
  // start the request time instead of the idle time.
  connection->deadline = Clock::now() + (connection->pending.empty() ? limits_.idleTime : limits_.requestTime);
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      inbox_.push_back(std::move(connection));
      connection = nullptr;
    }
  }
  // Still set only when the poller is stopping and nobody will take the inbox again.
  if (connection) {
    release(*connection);
    return;
  }
  wake();
}

void ConnectionPoller::finish(const std::shared_ptr<ClientConnection>& connection) { release(*connection); }

void ConnectionPoller::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  // Must not run on the poller thread, for instance from the dispatch callback, since a thread
  // cannot join itself.
  if (thread_.joinable()) thread_.join();
}

void ConnectionPoller::wake() {
  // An eventfd adds up its writes, so several wakes may arrive as one event; takeInbox() therefore
  // empties the whole inbox.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void ConnectionPoller::release(const ClientConnection& connection) {
  std::lock_guard lock(mutex_);
  --open_;
  auto it = perPeer_.find(connection.peer);
  // Addresses without open connections are removed, so the map does not grow with every client
  // ever seen.
  if (it != perPeer_.end() && --it->second <= 0) perPeer_.erase(it);
}

void ConnectionPoller::run() {
  epoll_event events[128];
  bool stopping = false;
  while (!stopping) {
    int timeout = -1;
    if (nextDeadline_ != Clock::time_point::max()) {
      // Rounded up so the wait does not end just short of the deadline and spin: 2.3 ms left waits
      // 3 ms. With 90 s left it waits 60 s, finds nothing expired and waits again.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextDeadline_ - Clock::now()).count();
      timeout = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
    }
    const int count = ::epoll_wait(epoll_, events, 128, timeout);
    if (count < 0 && errno != EINTR) {
      ff::log::errorf("http: cannot wait for connections: {}", std::strerror(errno));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (int i = 0; i < count; ++i) {
      if (events[i].data.fd == wakeFd_) {
        std::uint64_t ignored = 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &ignored, sizeof ignored);
        takeInbox();
        std::lock_guard lock(mutex_);
        // The flag is read only on a wake event, which is why stop() sets it before calling
        // wake().
        stopping = stopping_;
      } else {
        readFrom(events[i].data.fd);
      }
    }
    expire(Clock::now());
  }
  std::vector<std::shared_ptr<ClientConnection>> left;
  {
    std::lock_guard lock(mutex_);
    // A connection may have been queued between the last takeInbox() and the flag being set. Once
    // it is set nothing more is queued, so this swap gets the rest.
    left.swap(inbox_);
  }
  for (const auto& connection : left) release(*connection);
  for (const auto& [fd, connection] : waiting_) release(*connection);
  waiting_.clear();
}

void ConnectionPoller::takeInbox() {
  std::vector<std::shared_ptr<ClientConnection>> arrived;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that dispatching and sending run without the lock, which release() also needs
    // to take.
    arrived.swap(inbox_);
  }
  for (auto& connection : arrived) {
    // A connection back from a worker may hold the next request already (pipelining).
    if (!connection->pending.empty()) {
      // Checked before watching, since a request that is already complete may bring no further
      // bytes and would otherwise sit until its deadline.
      const auto state = RequestFraming::inspect(connection->pending, limits_.maxHeadBytes, limits_.maxGatheredBody);
      if (state == RequestFraming::State::Ready) {
        dispatch_(std::move(connection));
        continue;
      }
      if (state == RequestFraming::State::TooLarge) {
        sendRefusal(connection->fd, 431, "The request head is too large");
        release(*connection);
        continue;
      }
    }
    watch(std::move(connection));
  }
}

void ConnectionPoller::watch(std::shared_ptr<ClientConnection> connection) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = connection->fd;
  if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, connection->fd, &event) != 0) {
    ff::log::errorf("http: cannot watch a connection from {}: {}", connection->peer, std::strerror(errno));
    release(*connection);
    return;
  }
  // This may be earlier than needed once connections leave; expire() then works out the true value
  // at the cost of one extra wake-up.
  nextDeadline_ = std::min(nextDeadline_, connection->deadline);
  const int fd = connection->fd;
  waiting_[fd] = std::move(connection);
}

void ConnectionPoller::readFrom(int fd) {
  auto it = waiting_.find(fd);
  if (it == waiting_.end()) return;
  ClientConnection& connection = *it->second;
  char block[16 * 1024];
  // One read per event is enough: the watch is level-triggered, so epoll reports the socket again
  // while bytes remain.
  const ssize_t n = ::recv(fd, block, sizeof block, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  // Zero means the client closed its side, and other errors end the connection the same way,
  // without an answer.
  if (n <= 0) {
    close(fd, 0, nullptr);
    return;
  }
  if (connection.pending.empty()) {
    // The first byte of a request: from now on it has the request time to arrive whole.
    connection.deadline = Clock::now() + limits_.requestTime;
    nextDeadline_ = std::min(nextDeadline_, connection.deadline);
  }
  connection.pending.append(block, static_cast<std::size_t>(n));
  switch (RequestFraming::inspect(connection.pending, limits_.maxHeadBytes, limits_.maxGatheredBody)) {
    case RequestFraming::State::Partial: return;
    case RequestFraming::State::TooLarge: close(fd, 431, "The request head is too large"); return;
    case RequestFraming::State::Ready: break;
  }
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
  // Moved out before the erase, which would otherwise drop the reference and close the socket. The
  // watch is already gone, so the poller does not read while a worker has the connection.
  auto ready = std::move(it->second);
  waiting_.erase(it);
  dispatch_(std::move(ready));
}

void ConnectionPoller::expire(Clock::time_point now) {
  if (now < nextDeadline_) return;
  nextDeadline_ = Clock::time_point::max();
  // Collected first because close() erases from the map being walked.
  std::vector<std::pair<int, bool>> expired;  // the socket, and whether a request was arriving
  for (const auto& [fd, connection] : waiting_) {
    if (connection->deadline <= now) {
      expired.emplace_back(fd, !connection->pending.empty());
    } else {
      // With deadlines at 5 s and 8 s and the time at 6 s, the first expires and the next deadline
      // becomes 8 s.
      nextDeadline_ = std::min(nextDeadline_, connection->deadline);
    }
  }
  for (const auto& [fd, arriving] : expired) {
    if (arriving) {
      close(fd, 408, "The request did not arrive in time");
    } else {
      close(fd, 0, nullptr);  // idle: closed without a word, as keep-alive connections are
    }
  }
}

void ConnectionPoller::close(int fd, int status, const char* message) {
  auto it = waiting_.find(fd);
  if (it == waiting_.end()) return;
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
  if (status != 0) sendRefusal(fd, status, message);
  // The count needs the peer address, so it is released before the erase drops the map's reference
  // to the connection.
  release(*it->second);
  waiting_.erase(it);
}

}  // namespace ff::server
