#pragma once

#include "http/ClientConnection.hpp"

#include <httplib.h>

#include <chrono>
#include <string>

namespace ff::server {

// What the HTTP parser reads a request from and writes its answer to: first the bytes that had
// arrived already, then the socket, each read bounded by the request's deadline and each write by
// the write time. Whatever it read past the request stays with the connection for the next one.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(ClientConnection& connection, ClientConnection::Clock::time_point readDeadline,
                   std::chrono::milliseconds writeTime);
  ~ConnectionStream() override;

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return connection_.fd; }

  // A read or write ran out of time or failed: the connection cannot carry another request.
  bool broken() const { return broken_; }

 private:
  // Waits for the socket to be readable (or writable) until `deadline`; false on time-out or error.
  bool wait(short events, ClientConnection::Clock::time_point deadline) const;

  ClientConnection& connection_;
  std::size_t offset_ = 0;  // how much of connection_.pending has been read
  ClientConnection::Clock::time_point readDeadline_;
  std::chrono::milliseconds writeTime_;
  bool broken_ = false;
};

}  // namespace ff::server
