#pragma once

#include "accounts/Authenticator.hpp"
#include "http/Reply.hpp"
#include "http/RequestContext.hpp"
#include "push/PushChannel.hpp"

#include <httplib.h>

#include <functional>
#include <string>

namespace ff::server {

// Binds the API's paths below "/api/" on the HTTP server. Every answer is HTTP 200 with the
// envelope, whatever went wrong inside; only a path that does not exist gets HTTP 404.
class ApiRouter {
 public:
  using Handler = std::function<Reply(RequestContext&)>;
  enum class Access { Token, Open };

  // Bodies above this are refused before they are parsed.
  static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

  ApiRouter(httplib::Server& server, Authenticator& auth, PushChannel& push);

  // `path` is below "/api/" and may be a regular expression with capture groups.
  void get(const std::string& path, Handler handler, Access access = Access::Token);
  void post(const std::string& path, Handler handler, Access access = Access::Token);
  void put(const std::string& path, Handler handler, Access access = Access::Token);

 private:
  httplib::Server::Handler wrap(Handler handler, Access access);
  std::string run(const httplib::Request& request, const Handler& handler, Access access);

  httplib::Server& server_;
  Authenticator& auth_;
  PushChannel& push_;
};

}  // namespace ff::server
