/*
 * Turns each HTTP request under "/api/" into a handler call and the outcome into an envelope.
 * wrap() adapts a handler to the HTTP library, and run() checks body size, body syntax and token,
 * in that order, before the handler is called. Pushes that a handler leaves in its context are
 * published only after it has returned normally, so a refused request sends none.
 */
#include "http/ApiRouter.hpp"

#include "log/Log.hpp"
#include "db/DbError.hpp"
#include "http/BodyParser.hpp"
#include "http/Envelope.hpp"

#include <fmt/format.h>

namespace ff::server {

ApiRouter::ApiRouter(httplib::Server& server, Authenticator& auth, PushChannel& push)
    : server_(server), auth_(auth), push_(push) {}

void ApiRouter::get(const std::string& path, Handler handler, Access access) {
  server_.Get("/api/" + path, wrap(std::move(handler), access));
}

void ApiRouter::post(const std::string& path, Handler handler, Access access) {
  server_.Post("/api/" + path, wrap(std::move(handler), access));
}

void ApiRouter::put(const std::string& path, Handler handler, Access access) {
  server_.Put("/api/" + path, wrap(std::move(handler), access));
}

httplib::Server::Handler ApiRouter::wrap(Handler handler, Access access) {
  // The lambda keeps a pointer to this router, which must therefore outlive the server's use of
  // its routes.
  return [this, handler = std::move(handler), access](const httplib::Request& request, httplib::Response& response) {
    response.status = 200;
    response.set_content(run(request, handler, access), "application/json");
  };
}

std::string ApiRouter::run(const httplib::Request& request, const Handler& handler, Access access) {
  try {
    if (request.body.size() > kMaxBodyBytes) {
      throw ApiError(code::kTooLarge, fmt::format("The request body is too large (at most {} bytes)", kMaxBodyBytes));
    }
    BodyParser::Result body;
    // An empty body is accepted and means no body members.
    if (!request.body.empty()) {
      body = BodyParser::parse(request.body);
      if (!body.error.empty()) throw ApiError(code::kBadRequest, body.error);
    }
    std::optional<Caller> caller;
    // On an open path the token is not looked at, so the handler gets no caller even when one was
    // sent.
    if (access == Access::Token) {
      caller = auth_.authenticate(request.get_header_value("Authorization"));
      if (!caller) throw ApiError(code::kUnauthorized, "Sign in first: the access token is missing, unknown or expired");
    }
    std::vector<std::string> pathArgs;
    // Match 0 is the whole path, so the arguments start at 1: the pattern "plots/(\d+)" turns
    // "/api/plots/7" into the single argument "7".
    for (std::size_t i = 1; i < request.matches.size(); ++i) pathArgs.push_back(request.matches[i].str());
    RequestContext context(RequestParams(request.params, std::move(body.members)), std::move(caller),
                           std::move(pathArgs));
    Reply reply = handler(context);
    // The request log: one line per answered request, path and query as sent (no body, no headers),
    // written before its pushes so that the reloads they cause come after it.
    ff::log::debugf("api: {} {}", request.method, request.target);
    for (const auto& [username, method] : context.pushes()) push_.publish(username, method);
    return Envelope::ok(reply.dataJson());
  } catch (const ApiError& refusal) {
    // A refusal's text goes to the client as it is, while the two branches below keep the details
    // in the log and send a fixed text. ApiError and DbError both derive from std::exception, so
    // they must be caught before it.
    ff::log::debugf("api: {} {} refused with {}: {}", request.method, request.path, refusal.code(), refusal.what());
    return Envelope::fail(refusal.code(), refusal.what());
  } catch (const DbError& failure) {
    ff::log::errorf("api: {} {} failed in the database: {}", request.method, request.path, failure.what());
    return Envelope::fail(code::kInternal, "The server could not finish the request; nothing was changed");
  } catch (const std::exception& failure) {
    ff::log::errorf("api: {} {} failed: {}", request.method, request.path, failure.what());
    return Envelope::fail(code::kInternal, "The server could not finish the request; nothing was changed");
  }
}

}  // namespace ff::server
