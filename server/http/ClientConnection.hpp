#pragma once

#include <chrono>
#include <string>

namespace ff::server {

// One client connection of the HTTP listener: the socket, which it closes, and what has arrived
// on it but not been read by a request yet.
struct ClientConnection {
  using Clock = std::chrono::steady_clock;

  ClientConnection(int socket, std::string peer) : fd(socket), peer(std::move(peer)) {}
  ~ClientConnection();
  ClientConnection(const ClientConnection&) = delete;
  ClientConnection& operator=(const ClientConnection&) = delete;

  int fd;
  std::string peer;     // the client's address, without the port
  std::string pending;  // received, not yet read
  int answered = 0;     // requests answered on it
  // While it waits: when it is closed unless its request (or, idle, its next one) has come.
  Clock::time_point deadline;

  // The address at either end of a socket ("" when unknown).
  static std::string peerAddress(int fd, int* port = nullptr);
  static std::string localAddress(int fd, int* port = nullptr);
};

}  // namespace ff::server
