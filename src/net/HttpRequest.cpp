#include "net/HttpRequest.hpp"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace ff {
namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpRequest::HttpRequest(HttpRequestPool& pool, HttpMethod method, std::string url,
                         std::vector<std::string> headers, std::string body, HttpLimits limits)
    : pool_(pool), url_(std::move(url)), requestBody_(std::move(body)), maxBodyBytes_(limits.maxBodyBytes) {
  easy_ = curl_easy_init();
  if (easy_ == nullptr) throw std::runtime_error("could not create a web request");
  curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpRequest::onData);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  // Any status of 400 and above is a failed request, whatever body came with it.
  curl_easy_setopt(easy_, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  // A server that accepts and never answers fails the request instead of holding it forever.
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.requestTimeout.count()));
  // A declared length past the limit is refused before any of the body is read; a longer body
  // without one is cut off in onData.
  curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
  for (const auto& header : headers) headerList_ = curl_slist_append(headerList_, header.c_str());
  // curl would add "Expect: 100-continue" to larger bodies; the API never asks for it.
  headerList_ = curl_slist_append(headerList_, "Expect:");
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
  switch (method) {
    case HttpMethod::Get:
      curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::Post:
      curl_easy_setopt(easy_, CURLOPT_POST, 1L);
      break;
    case HttpMethod::Put:
      curl_easy_setopt(easy_, CURLOPT_POST, 1L);
      curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "PUT");
      break;
  }
  if (method != HttpMethod::Get) {
    // A request that changes state is sent at most once. curl sends a request again, unasked, on
    // a new connection when a reused connection closes before any byte of the reply came back,
    // though the server may have acted on it (a purchase made twice). That retry is only ever made
    // for a reused connection, so these requests always open a fresh one.
    curl_easy_setopt(easy_, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, requestBody_.data());
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
  }
}

HttpRequest::~HttpRequest() {
  if (added_) pool_.remove(*this);
  curl_easy_cleanup(easy_);
  curl_slist_free_all(headerList_);
}

void HttpRequest::await_suspend(std::coroutine_handle<> awaiting) {
  awaiting_ = awaiting;
  pool_.add(*this);
}

std::size_t HttpRequest::onData(char* data, std::size_t size, std::size_t count, void* self) {
  auto* request = static_cast<HttpRequest*>(self);
  const std::size_t bytes = size * count;
  if (bytes > request->maxBodyBytes_ - request->result_.body.size()) {
    // Past the limit: stop reading (curl ends the transfer with a write error) and drop the rest.
    request->result_.tooLarge = true;
    request->result_.body.clear();
    request->result_.body.shrink_to_fit();
    return 0;
  }
  request->result_.body.append(data, bytes);
  return bytes;
}

void HttpRequest::finish(int curlCode) {
  done_ = true;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result_.status);
  result_.failed = curlCode != CURLE_OK;
  if (curlCode == CURLE_FILESIZE_EXCEEDED) result_.tooLarge = true;
  if (result_.failed) result_.error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
  if (result_.tooLarge) result_.body.clear();
}

HttpRequestPool::HttpRequestPool() {
  initCurlOnce();
  multi_ = curl_multi_init();
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (multi_ == nullptr || epoll_ < 0) throw std::runtime_error("could not start the web client");
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &HttpRequestPool::onSocket);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &HttpRequestPool::onTimer);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

HttpRequestPool::~HttpRequestPool() {
  curl_multi_cleanup(multi_);
  ::close(epoll_);
}

int HttpRequestPool::onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
  auto* pool = static_cast<HttpRequestPool*>(self);
  if (what == CURL_POLL_REMOVE) {
    if (pool->watched_.erase(socket) > 0) ::epoll_ctl(pool->epoll_, EPOLL_CTL_DEL, socket, nullptr);
    return 0;
  }
  epoll_event event{};
  event.data.fd = socket;
  if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) event.events |= EPOLLIN;
  if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) event.events |= EPOLLOUT;
  const bool known = !pool->watched_.insert(socket).second;
  ::epoll_ctl(pool->epoll_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, socket, &event);
  return 0;
}

int HttpRequestPool::onTimer(CURLM*, long timeoutMs, void* self) {
  auto* pool = static_cast<HttpRequestPool*>(self);
  if (timeoutMs < 0) {
    pool->timerDue_.reset();
  } else {
    pool->timerDue_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  }
  return 0;
}

std::optional<double> HttpRequestPool::secondsUntilDue() const {
  if (active_ == 0) return std::nullopt;
  if (!waiting_.empty() || !finished_.empty()) return 0.0;
  if (!timerDue_) return std::nullopt;
  return std::chrono::duration<double>(*timerDue_ - std::chrono::steady_clock::now()).count();
}

void HttpRequestPool::add(HttpRequest& request) {
  waiting_.push_back(&request);
  request.added_ = true;
  ++active_;
}

void HttpRequestPool::remove(HttpRequest& request) {
  if (std::erase(waiting_, &request) == 0) curl_multi_remove_handle(multi_, request.easy_);
  request.added_ = false;
  --active_;
  std::erase(finished_, &request);  // a finished request dropped before it was resumed
}

void HttpRequestPool::poll() {
  if (active_ == 0) return;
  // Each frame does a bounded share of the work, so that neither a burst of new requests nor a
  // burst of replies stalls one frame: a few new requests go onto the wire, a few ready sockets are
  // served, a few finished actions resume. The rest waits for the next poll.
  std::size_t started = 0;
  while (!waiting_.empty() && started < kStartsPerPoll) {
    curl_multi_add_handle(multi_, waiting_.front()->easy_);
    waiting_.pop_front();
    ++started;
  }
  int running = 0;
  if (timerDue_ && std::chrono::steady_clock::now() >= *timerDue_) {
    timerDue_.reset();
    curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &running);
  }
  epoll_event events[kSocketsPerPoll];
  const int ready = ::epoll_wait(epoll_, events, static_cast<int>(kSocketsPerPoll), 0);
  for (int i = 0; i < ready; ++i) {
    int flags = 0;
    if (events[i].events & EPOLLIN) flags |= CURL_CSELECT_IN;
    if (events[i].events & EPOLLOUT) flags |= CURL_CSELECT_OUT;
    if (events[i].events & (EPOLLERR | EPOLLHUP)) flags |= CURL_CSELECT_ERR;
    curl_multi_socket_action(multi_, events[i].data.fd, flags, &running);
  }

  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    HttpRequest* request = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
    request->finish(message->data.result);
    finished_.push_back(request);
  }
  // Resume one at a time: a resumed action may start new requests or destroy finished ones, and a
  // destroyed request takes itself off this list.
  std::size_t resumed = 0;
  while (!finished_.empty() && resumed < kResumesPerPoll) {
    HttpRequest* request = finished_.front();
    finished_.pop_front();
    curl_multi_remove_handle(multi_, request->easy_);
    request->added_ = false;
    --active_;
    ++resumed;
    request->awaiting_.resume();
  }
}

}  // namespace ff
