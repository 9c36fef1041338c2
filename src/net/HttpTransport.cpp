/*
 * Turns one call into a request on the curl pool, and its outcome into a reply body or a thrown
 * HttpTransportExcepton. Both GetRaw and the JSON calls go through send(), which builds the
 * request, lists it and suspends until poll() resumes it. The JSON calls then decode the envelope
 * and take their entry off the list themselves.
 */
#include "net/HttpTransport.hpp"

#include "json/Redact.hpp"
#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"

#include <fmt/format.h>

namespace ff {

// Both pool initialisers read options_, so options_ must stay declared before ownPool_ and pool_.
HttpTransport::HttpTransport(Options options)
    : options_(std::move(options)),
      ownPool_(options_.pool ? nullptr : std::make_unique<HttpRequestPool>()),
      pool_(options_.pool ? *options_.pool : *ownPool_) {}

HttpTransport::~HttpTransport() = default;

void HttpTransport::poll() { pool_.poll(); }

async::Task<std::string> HttpTransport::GetRaw(std::string uri) {
  Answer answer =
      co_await send(HttpMethod::Get, std::move(uri), std::nullopt, Headers::AuthorizationOnly, Listed::WhileWaiting);
  co_return std::move(answer.body);
}

// `parameters` is a reference held by a coroutine, so the caller keeps it alive until the awaited
// call ends.
async::Task<HttpTransport::Answer> HttpTransport::send(HttpMethod method, std::string uri,
                                                       const std::optional<Parameters>& parameters, Headers headers,
                                                       Listed listed) {
  std::string url = options_.baseUrl + uri;
  std::string body;
  try {
    // Get carries its parameters in the query and Post in the body; Put sends them in both.
    if (method != HttpMethod::Post) url += queryString(parameters);
    if (method != HttpMethod::Get) body = jsonBody(parameters);
  } catch (...) {
    // Thrown before the request is listed or counted, so a failure here leaves no entry.
    rethrowAsTransportError(std::current_exception());
  }

  std::optional<std::string> token;
  if (options_.accessToken) token = options_.accessToken();
  std::vector<std::string> headerLines;
  if (headers == Headers::Json) {
    headerLines.emplace_back("Content-Type: application/json");
    if (token) headerLines.push_back("Authorization: Bearer " + *token);
  } else {
    headerLines.push_back("Authorization: Bearer " + token.value_or(""));
  }

  const std::uint64_t key = nextKey_++;
  if (!currentRequests_.empty() && currentRequests_.size() >= options_.listedAtMost) {
    currentRequests_.erase(currentRequests_.begin());  // keys grow, so the first is the oldest
  }
  // Copies url, which the next statement moves from.
  currentRequests_.emplace(key, SentRequest{method, url});
  HttpRequest request(pool_, method, std::move(url), std::move(headerLines), std::move(body),
                      HttpLimits{.connectTimeout = options_.connectTimeout,
                                 .requestTimeout = options_.requestTimeout,
                                 .maxBodyBytes = options_.maxReplyBytes});
  // Counted while it waits; dropped unanswered (its awaiting action destroyed), it leaves no entry.
  struct Waiting {
    HttpTransport& transport;
    std::uint64_t key;
    Listed listed;
    bool answered = false;
    Waiting(HttpTransport& t, std::uint64_t k, Listed l) : transport(t), key(k), listed(l) { ++transport.inFlight_; }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
    ~Waiting() {
      --transport.inFlight_;
      // Erasing a key that the size limit already pushed out does nothing.
      if (!answered || listed == Listed::WhileWaiting) transport.currentRequests_.erase(key);
    }
  } waiting{*this, key, listed};

  HttpRequest::Result result = co_await request;
  // Set before the throws below, so that a failed JSON call stays listed.
  waiting.answered = true;
  // Any HTTP status is an answer; curl reports none when nothing came back.
  if (requestEnded_) requestEnded_(result.failed && result.status == 0 ? Reach::Unreachable : Reach::Answered);
  // Checked before `failed`, which is also set for an oversized reply and would report it as a
  // connect error.
  if (result.tooLarge) {
    log::debugf("HttpTransport: the reply passed {} bytes and was not read", options_.maxReplyBytes);
    throw HttpTransportExcepton(HttpTransportExcepton::kTransportFailure,
                                fmt::format("the reply is larger than {} bytes", options_.maxReplyBytes));
  }
  // Includes HTTP error statuses: a 404 is told to the observer as Answered, yet throws here.
  if (result.failed) {
    log::debugf("HttpTransport: {} ({})", result.error, result.status);
    throw HttpTransportExcepton(HttpTransportExcepton::kConnectError, "Connect Error");
  }
  co_return Answer{key, std::move(result.body)};
}

void HttpTransport::rethrowAsTransportError(std::exception_ptr error) {
  const std::string text = log::describe(error);
  log::debugf("HttpTransport: {}", text);
  throw HttpTransportExcepton(HttpTransportExcepton::kTransportFailure, text, error);
}

// For " null\n", first is 1 and last is 4, so the four characters between match. A blank body
// gives false and goes on to the decoder.
bool HttpTransport::isJsonNull(std::string_view body) {
  const auto first = body.find_first_not_of(" \t\r\n");
  const auto last = body.find_last_not_of(" \t\r\n");
  return first != std::string_view::npos && body.substr(first, last - first + 1) == "null";
}

void HttpTransport::logBody(const std::string& body) {
  // Tested first, so that a large body isn't redacted for a line nobody logs.
  if (!log::enabled(log::Level::Debug)) return;
  log::debug("HttpTransport: " + json::redactSecrets(body));
}

}  // namespace ff
