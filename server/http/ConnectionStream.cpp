/*
 * Feeds the HTTP parser from connection_.pending and, once that is used up, refills it from the
 * socket. Reads and writes on the socket are non-blocking, and each attempt comes after a poll
 * that ends at a deadline. offset_ marks how far the parser has got in pending, and the destructor
 * turns it into what the next request finds there. broken_ is never reset, so one failed read or
 * write rules the connection out for good.
 */
#include "http/ConnectionStream.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ff::server {

ConnectionStream::ConnectionStream(ClientConnection& connection, ClientConnection::Clock::time_point readDeadline,
                                   std::chrono::milliseconds writeTime)
    : connection_(connection), readDeadline_(readDeadline), writeTime_(writeTime) {}

// Cuts off only what was consumed: with 300 bytes pending and offset_ at 200, the last 100 remain.
// The connection must therefore outlive the stream.
ConnectionStream::~ConnectionStream() { connection_.pending.erase(0, offset_); }

bool ConnectionStream::wait(short events, ClientConnection::Clock::time_point deadline) const {
  while (true) {
    // Rounded up, so that a remaining 0.3 ms still polls for 1 ms instead of counting as no time
    // left.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - ClientConnection::Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{connection_.fd, events, 0};
    // The cap keeps the cast to int in range; a longer wait just goes round the loop again.
    const int ready = ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
    // A hang-up or error counts as ready, so the recv or send that follows reports what happened.
    if (ready > 0) return (fd.revents & (events | POLLHUP | POLLERR)) != 0;
    if (ready < 0 && errno != EINTR) return false;
  }
}

bool ConnectionStream::is_readable() const {
  return offset_ < connection_.pending.size() || wait(POLLIN, readDeadline_);
}

bool ConnectionStream::is_writable() const { return wait(POLLOUT, ClientConnection::Clock::now() + writeTime_); }

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  if (offset_ >= connection_.pending.size()) {
    // Refill in blocks: the parser reads the head one byte at a time.
    connection_.pending.clear();
    offset_ = 0;
    char block[4096];
    while (true) {
      if (!wait(POLLIN, readDeadline_)) {
        broken_ = true;
        return -1;
      }
      // poll can report readiness that is gone by now; the call then fails with EAGAIN and the
      // loop waits again, under the same deadline.
      const ssize_t n = ::recv(connection_.fd, block, sizeof block, MSG_DONTWAIT);
      if (n > 0) {
        connection_.pending.append(block, static_cast<std::size_t>(n));
        break;
      }
      if (n == 0) {
        broken_ = true;
        return 0;
      }
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        broken_ = true;
        return -1;
      }
    }
  }
  const std::size_t n = std::min(size, connection_.pending.size() - offset_);
  std::memcpy(ptr, connection_.pending.data() + offset_, n);
  offset_ += n;
  return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  // Set once per call, so retries do not extend it; the next call starts a new one.
  const auto deadline = ClientConnection::Clock::now() + writeTime_;
  while (true) {
    if (!wait(POLLOUT, deadline)) {
      broken_ = true;
      return -1;
    }
    // MSG_NOSIGNAL makes a closed peer an EPIPE error instead of a SIGPIPE, which would end the
    // process by default. A short count is returned as it is.
    const ssize_t n = ::send(connection_.fd, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) return n;
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      broken_ = true;
      return -1;
    }
  }
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = ClientConnection::peerAddress(connection_.fd, &port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  ip = ClientConnection::localAddress(connection_.fd, &port);
}

}  // namespace ff::server
