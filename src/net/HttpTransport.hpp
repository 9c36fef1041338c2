#pragma once

#include "async/Task.hpp"
#include "models/Ref.hpp"
#include "net/HttpRequest.hpp"
#include "net/HttpTransportExcepton.hpp"
#include "models/HttpTransportResponse.hpp"
#include "net/Parameters.hpp"
#include "json/Decode.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ff {

// The only way the stores reach the game server's JSON API. Get, Post and Put send at once and
// resume the awaiting action on the main thread when poll() sees the reply; each gives back the
// reply envelope's Data decoded as T (null when the server sent null), or throws
// HttpTransportExcepton: 1000 when the request itself failed, the server's code when it refused,
// 1100 for anything else. No thread and no blocking: the frame loop polls the request pool once
// per frame (poll() here, when the transport has a pool of its own).
class HttpTransport {
 public:
  struct Options {
    std::string baseUrl;  // ends with "/", for example "http://127.0.0.1:8080/api/"
    // The stored access token, or nullopt when no token is stored (then no Authorization header).
    std::function<std::optional<std::string>()> accessToken;
    // The request pool shared with the picture downloader, which must outlive the transport; null:
    // a pool of its own.
    HttpRequestPool* pool = nullptr;
    // A request not connected or not done in time fails as a failed request (1000); a reply body
    // past the limit is refused while it arrives, as unreadable (1100).
    std::chrono::milliseconds connectTimeout = HttpLimits::kConnectTimeout;
    std::chrono::milliseconds requestTimeout = HttpLimits::kRequestTimeout;
    std::size_t maxReplyBytes = HttpLimits::kMaxReplyBytes;
    // currentRequests keeps at most this many entries; past it the oldest goes (a failed call's,
    // as the requests still waiting are the newest), so a long outage cannot grow it without end.
    std::size_t listedAtMost = 1000;
  };

  // How a request ended: with an answer from the server (any HTTP status, an error envelope, an
  // unreadable body) or with none (no connection, a time-out, the connection cut).
  enum class Reach { Answered, Unreachable };

  explicit HttpTransport(Options options);
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;
  ~HttpTransport();

  template <class T>
  async::Task<Ref<T>> Get(std::string uri, std::optional<Parameters> parameters = std::nullopt) {
    return call<T>(HttpMethod::Get, std::move(uri), std::move(parameters));
  }
  template <class T>
  async::Task<Ref<T>> Post(std::string uri, std::optional<Parameters> data = std::nullopt) {
    return call<T>(HttpMethod::Post, std::move(uri), std::move(data));
  }
  template <class T>
  async::Task<Ref<T>> Put(std::string uri, std::optional<Parameters> data = std::nullopt) {
    return call<T>(HttpMethod::Put, std::move(uri), std::move(data));
  }
  // A GET whose reply carries no envelope (the home summary): it sends only the Authorization
  // header, "Bearer " and the stored token (nothing after it when none is stored), checks only the
  // HTTP status and gives back the body unread. A failed request throws code 1000 as above. It is
  // none of the three calls above, so it is listed in currentRequests only while it waits.
  async::Task<std::string> GetRaw(std::string uri);

  // Moves every request of the transport's pool forward (the shared pool's too, when it has one)
  // and resumes the actions whose replies are complete.
  void poll();

  // A request of the map below: what was sent, and where.
  struct SentRequest {
    HttpMethod method;
    std::string url;
  };
  // Requests sent and not answered successfully, by key: an entry is made as its request is sent
  // and leaves when the call gives back its result, so a call that failed stays listed (the
  // newest Options::listedAtMost of them). A request dropped unanswered, with the action that
  // awaited it, leaves no entry either.
  const std::map<std::uint64_t, SentRequest>& currentRequests() const { return currentRequests_; }
  // Requests sent and not yet answered, however they will end.
  std::size_t requestsInFlight() const { return inFlight_; }

  const std::string& baseUrl() const { return options_.baseUrl; }

  // Told on the main thread how every request that ends on the wire ended (not one whose action
  // was destroyed first); one observer, set once by the composition root.
  void onRequestEnded(std::function<void(Reach)> observer) { requestEnded_ = std::move(observer); }

 private:
  template <class T>
  async::Task<Ref<T>> call(HttpMethod method, std::string uri, std::optional<Parameters> parameters);

  // The headers a request carries: the JSON calls' Content-Type and Authorization (when a token is
  // stored), or only the Authorization header, always.
  enum class Headers { Json, AuthorizationOnly };
  // How long a request stays in currentRequests_: until its call succeeds (Get, Post, Put), or
  // only while it waits (GetRaw).
  enum class Listed { UntilSuccess, WhileWaiting };

  // One answered request: its key in currentRequests_ and the reply body.
  struct Answer {
    std::uint64_t key;
    std::string body;
  };
  // Sends one request and gives back its body; throws HttpTransportExcepton 1000 on failure. The
  // request's entry stays in currentRequests_ until the caller has read the answer as a success.
  async::Task<Answer> send(HttpMethod method, std::string uri, const std::optional<Parameters>& parameters,
                           Headers headers, Listed listed);

  [[noreturn]] static void rethrowAsTransportError(std::exception_ptr error);
  static void logBody(const std::string& body);
  static bool isJsonNull(std::string_view body);

  Options options_;
  std::unique_ptr<HttpRequestPool> ownPool_;  // only without a shared pool
  HttpRequestPool& pool_;
  std::map<std::uint64_t, SentRequest> currentRequests_;
  std::uint64_t nextKey_ = 1;
  std::function<void(Reach)> requestEnded_;
  std::size_t inFlight_ = 0;
};

template <class T>
async::Task<Ref<T>> HttpTransport::call(HttpMethod method, std::string uri, std::optional<Parameters> parameters) {
  Answer answer = co_await send(method, std::move(uri), parameters, Headers::Json, Listed::UntilSuccess);
  try {
    logBody(answer.body);
    if (isJsonNull(answer.body)) throw std::runtime_error("the reply holds no envelope");
    auto envelope = json::decode<HttpTransportResponse<T>>(answer.body);
    if (envelope.Success != 1) throw HttpTransportExcepton(envelope.Code, envelope.Message);
    currentRequests_.erase(answer.key);
    co_return std::move(envelope.Data);
  } catch (const HttpTransportExcepton&) {
    throw;
  } catch (...) {
    rethrowAsTransportError(std::current_exception());
  }
}

}  // namespace ff
