#pragma once

// A TCP relay on a free loopback port in front of a real server, for tests of dropped connections:
// dropAll() cuts every relayed connection as a network failure would, while the server stays up;
// refuse(true) turns new connections away. It counts the connections it accepted.

#include "support/Ports.hpp"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ff::test {

class TcpProxy {
 public:
  explicit TcpProxy(int targetPort) : target_(targetPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address = loopbackAddress(0);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  TcpProxy(const TcpProxy&) = delete;
  TcpProxy& operator=(const TcpProxy&) = delete;
  ~TcpProxy() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    dropAll();
    std::lock_guard lock(mutex_);
    for (auto& relay : relays_) {
      relay->thread.join();
      ::close(relay->client);
      ::close(relay->server);
    }
  }

  int port() const { return port_; }
  int accepted() const { return accepted_; }
  void refuse(bool on) { refusing_ = on; }

  // Cuts every open relayed connection at once.
  void dropAll() {
    std::lock_guard lock(mutex_);
    for (auto& relay : relays_) {
      ::shutdown(relay->client, SHUT_RDWR);
      ::shutdown(relay->server, SHUT_RDWR);
    }
  }

 private:
  struct Relay {
    int client = -1;
    int server = -1;
    std::thread thread;
  };

  void acceptLoop() {
    while (!stopping_) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      if (refusing_) {
        ::close(client);
        continue;
      }
      const int server = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address = loopbackAddress(target_);
      if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        ::close(server);
        continue;
      }
      ++accepted_;
      auto relay = std::make_unique<Relay>();
      relay->client = client;
      relay->server = server;
      Relay* raw = relay.get();
      std::lock_guard lock(mutex_);
      relay->thread = std::thread([raw] { pump(*raw); });
      relays_.push_back(std::move(relay));
    }
  }

  static void pump(Relay& relay) {
    pollfd fds[2] = {{relay.client, POLLIN, 0}, {relay.server, POLLIN, 0}};
    char buffer[8192];
    for (;;) {
      if (::poll(fds, 2, 200) < 0) break;
      bool closed = false;
      for (int i = 0; i < 2 && !closed; ++i) {
        if (fds[i].revents == 0) continue;
        const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
        if (n <= 0 || ::send(fds[1 - i].fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) < 0) closed = true;
      }
      if (closed) break;
    }
    // Both ends stop; the sockets are closed with the proxy, so dropAll never meets a reused number.
    ::shutdown(relay.client, SHUT_RDWR);
    ::shutdown(relay.server, SHUT_RDWR);
  }

  int target_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> refusing_{false};
  std::atomic<int> accepted_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Relay>> relays_;
};

}  // namespace ff::test
