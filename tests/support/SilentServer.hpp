#pragma once

// Loopback servers that never answer, for tests of time-outs: Mode::Accepts takes every connection
// (and reads what arrives) but never sends a byte; Mode::NeverConnects keeps its accept queue full,
// so a new connection is never completed at all.

#include "support/Ports.hpp"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace ff::test {

class SilentServer {
 public:
  enum class Mode { Accepts, NeverConnects };

  explicit SilentServer(Mode mode = Mode::Accepts) {
    listener_ = boundLoopbackSocket(port_);
    if (mode == Mode::NeverConnects) {
      const sockaddr_in address = loopbackAddress(port_);
      // A queue of one, filled by connections nobody accepts: the kernel drops later handshakes.
      ::listen(listener_, 0);
      for (int i = 0; i < 2; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        fillers_.push_back(filler);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the first handshake completes
      return;
    }
    ::listen(listener_, 16);
    thread_ = std::thread([this] { serve(); });
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  ~SilentServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : fillers_) ::close(fd);
    ::close(listener_);
  }

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int accepted() const { return accepted_; }

 private:
  void serve() {
    std::vector<int> connections;
    while (!stopping_) {
      std::vector<pollfd> fds{{listener_, POLLIN, 0}};
      for (int fd : connections) fds.push_back({fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd >= 0) {
          connections.push_back(fd);
          ++accepted_;
        }
      }
      // Read what arrives and never answer; a connection the client closed is closed here too.
      char buffer[4096];
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && ::read(fds[i].fd, buffer, sizeof buffer) <= 0) {
          ::close(fds[i].fd);
          std::erase(connections, fds[i].fd);
        }
      }
    }
    for (int fd : connections) ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
};

}  // namespace ff::test
