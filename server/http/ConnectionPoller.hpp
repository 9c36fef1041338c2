#pragma once

#include "http/ClientConnection.hpp"
#include "http/HttpLimits.hpp"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ff::server {

// Holds every connection that is not being answered: new ones, idle keep-alive ones and ones whose
// request is still arriving. One thread reads what arrives on all of them (epoll) and gives a
// connection to `dispatch` only once a whole request is there, so that a client sending a byte now
// and then ties up no worker. A request that is not complete within the request time, and an idle
// connection past the idle time, is closed; connections over the caps are turned away at once.
//
// Each connection belongs to one side at a time: here (waiting) or to whoever `dispatch` gave it
// to, who hands it back with awaitNext() or ends it with finish().
class ConnectionPoller {
 public:
  using Dispatch = std::function<void(std::shared_ptr<ClientConnection>)>;

  ConnectionPoller(HttpLimits limits, Dispatch dispatch);
  ~ConnectionPoller();
  ConnectionPoller(const ConnectionPoller&) = delete;
  ConnectionPoller& operator=(const ConnectionPoller&) = delete;

  // A socket just accepted; any thread.
  void admit(int fd);
  // A connection whose answer is out: it waits for its next request (which may be here already).
  void awaitNext(std::shared_ptr<ClientConnection> connection);
  // A connection that is done with; it closes when the last reference goes.
  void finish(const std::shared_ptr<ClientConnection>& connection);
  // Closes every waiting connection and stops the thread; what comes later is closed at once.
  void stop();

 private:
  void run();
  void takeInbox();
  void watch(std::shared_ptr<ClientConnection> connection);
  void readFrom(int fd);
  void expire(ClientConnection::Clock::time_point now);
  void close(int fd, int status, const char* message);
  void release(const ClientConnection& connection);
  void wake();

  HttpLimits limits_;
  Dispatch dispatch_;
  int epoll_ = -1;
  int wakeFd_ = -1;

  // Guards the inbox, the counts and stopping_.
  std::mutex mutex_;
  std::vector<std::shared_ptr<ClientConnection>> inbox_;
  std::map<std::string, int> perPeer_;
  int open_ = 0;
  bool stopping_ = false;

  // The poller thread's own.
  std::unordered_map<int, std::shared_ptr<ClientConnection>> waiting_;
  ClientConnection::Clock::time_point nextDeadline_ = ClientConnection::Clock::time_point::max();
  std::thread thread_;
};

}  // namespace ff::server
