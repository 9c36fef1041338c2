#include "net/HttpTransport.hpp"

#include "json/Redact.hpp"
#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"

namespace ff {

HttpTransport::HttpTransport(Options options) : options_(std::move(options)) {}

HttpTransport::~HttpTransport() = default;

void HttpTransport::poll() { pool_.poll(); }

async::Task<std::string> HttpTransport::send(HttpMethod method, std::string uri,
                                             const std::optional<Parameters>& parameters) {
  std::string url = options_.baseUrl + uri;
  std::string body;
  try {
    if (method != HttpMethod::Post) url += queryString(parameters);
    if (method != HttpMethod::Get) body = jsonBody(parameters);
  } catch (...) {
    rethrowAsTransportError(std::current_exception());
  }

  std::vector<std::string> headers{"Content-Type: application/json"};
  if (options_.accessToken) {
    if (std::optional<std::string> token = options_.accessToken()) {
      headers.push_back("Authorization: Bearer " + *token);
    }
  }

  HttpRequest request(pool_, method, std::move(url), std::move(headers), std::move(body));
  const std::uint64_t key = nextKey_++;
  currentRequests_.emplace(key, &request);
  // The entry goes whatever way the request ends, also when the awaiting action is destroyed.
  struct Unregister {
    std::map<std::uint64_t, HttpRequest*>& map;
    std::uint64_t key;
    ~Unregister() { map.erase(key); }
  } unregister{currentRequests_, key};

  HttpRequest::Result result = co_await request;
  if (result.failed) {
    log::debugf("HttpTransport: {} ({})", result.error, result.status);
    throw HttpTransportExcepton(HttpTransportExcepton::kConnectError, "Connect Error");
  }
  co_return std::move(result.body);
}

void HttpTransport::rethrowAsTransportError(std::exception_ptr error) {
  const std::string text = log::describe(error);
  log::debugf("HttpTransport: {}", text);
  throw HttpTransportExcepton(HttpTransportExcepton::kTransportFailure, text, error);
}

bool HttpTransport::isJsonNull(std::string_view body) {
  const auto first = body.find_first_not_of(" \t\r\n");
  const auto last = body.find_last_not_of(" \t\r\n");
  return first != std::string_view::npos && body.substr(first, last - first + 1) == "null";
}

void HttpTransport::logBody(const std::string& body) {
  if (!log::enabled(log::Level::Debug)) return;
  log::debug("HttpTransport: " + json::redactSecrets(body));
}

}  // namespace ff
