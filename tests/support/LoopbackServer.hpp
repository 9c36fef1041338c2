#pragma once

// A real HTTP server on a free loopback port, for tests of the client's web calls: each test says
// how to answer, and every request is recorded exactly as it arrived (method, target with its raw
// query, headers, body).

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ff::test {

struct RecordedRequest {
  std::string method;
  std::string target;  // path and raw query, as sent
  std::string body;
  httplib::Headers headers;

  bool hasHeader(const std::string& name) const { return headers.count(name) > 0; }
  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  // Parallel: every connection on its own worker. InOrder: one worker, one request per connection,
  // so requests are recorded and answered one at a time in the order their connections were opened,
  // which is the order the client started them.
  enum class Serving { Parallel, InOrder };

  explicit LoopbackServer(Serving serving = Serving::Parallel) {
    if (serving == Serving::InOrder) {
      server_.new_task_queue = [] { return new httplib::ThreadPool(1); };
      server_.set_keep_alive_max_count(1);
    } else {
      // A worker stays with its connection while the client keeps it alive, and the client keeps one
      // per request it started at once (about twenty at loading): the library's default of one worker
      // per core would leave the rest waiting seconds on a small machine.
      server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    }
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
      Handler handler;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back({request.method, request.target, request.body, request.headers});
        handler = handler_;
      }
      if (handler) {
        handler(request, response);
      } else {
        response.set_content(R"({"success":1,"code":0,"message":"","data":null})", "application/json");
      }
    };
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    server_.Put(".*", handle);
    server_.set_socket_options([this](socket_t socket) {
      httplib::default_socket_options(socket);
      listenSocket_ = socket;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The library listens with a backlog of 5: a client that opens more connections at once sees
    // the extra ones wait for a retried handshake, a second later and out of order. A longer queue
    // lets every connection in at once.
    if (listenSocket_ >= 0) ::listen(listenSocket_, 128);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }

  void answer(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  // Answers every request with this JSON body.
  void answerJson(std::string body, int status = 200) {
    answer([body = std::move(body), status](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "application/json");
    });
  }

  std::vector<RecordedRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  RecordedRequest last() const {
    std::lock_guard lock(mutex_);
    return requests_.empty() ? RecordedRequest{} : requests_.back();
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  socket_t listenSocket_ = -1;
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  Handler handler_;
};

// An address on which nothing listens (port 1 is privileged and unused on loopback).
inline std::string refusedBaseUrl() { return "http://127.0.0.1:1/api/"; }

}  // namespace ff::test
