#pragma once

#include "http/ClientConnection.hpp"
#include "http/ConnectionPoller.hpp"
#include "http/HttpLimits.hpp"

#include <httplib.h>

#include <memory>
#include <mutex>

namespace ff::server {

// The HTTP listener: cpp-httplib's routing and parsing, with connections held by a poller instead
// of one worker thread each. The library reads a request's head byte by byte with a time limit on
// each read only, so a client trickling its head would keep a worker for as long as it likes, and
// 100 such clients would starve the rest; here a worker takes a connection only once its whole
// request has arrived, and gives it back for the next one.
class HttpServer final : public httplib::Server {
 public:
  explicit HttpServer(HttpLimits limits);
  ~HttpServer() override;
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Stops listening and closes every connection; the requests being answered finish first. The
  // listening thread may still be returning afterwards: what it accepts meanwhile is closed.
  void stop();

 private:
  // Called by the library's listening thread for each accepted socket (see the constructor).
  bool process_and_close_socket(socket_t sock) override;
  // Answers the connection's request, and the ones after it that follow at once.
  void serve(const std::shared_ptr<ClientConnection>& connection);
  // True when the connection may carry another request.
  bool answer(ClientConnection& connection);
  enum class Next { Here, Later, Never };
  // Whether the next request is here already (Here), is for the poller to wait for (Later), or
  // will not come because the client has gone (Never).
  Next takeNext(ClientConnection& connection);

  HttpLimits limits_;
  httplib::ThreadPool workers_;
  ConnectionPoller poller_;
  std::once_flag stopped_;
};

}  // namespace ff::server
