#include "net/HttpRequest.hpp"

#include <curl/curl.h>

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
                         std::vector<std::string> headers, std::string body)
    : pool_(pool), url_(std::move(url)), requestBody_(std::move(body)) {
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
  request->result_.body.append(data, size * count);
  return size * count;
}

void HttpRequest::finish(int curlCode) {
  done_ = true;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result_.status);
  result_.failed = curlCode != CURLE_OK;
  if (result_.failed) result_.error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
}

HttpRequestPool::HttpRequestPool() {
  initCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) throw std::runtime_error("could not start the web client");
}

HttpRequestPool::~HttpRequestPool() { curl_multi_cleanup(multi_); }

void HttpRequestPool::add(HttpRequest& request) {
  waiting_.push_back(&request);
  request.added_ = true;
  ++active_;
}

void HttpRequestPool::remove(HttpRequest& request) {
  if (std::erase(waiting_, &request) == 0) curl_multi_remove_handle(multi_, request.easy_);
  request.added_ = false;
  --active_;
  std::erase(finished_, &request);
}

void HttpRequestPool::poll() {
  if (active_ == 0) return;
  // A burst of new requests goes onto the wire a few at a time, so that no single frame pays for
  // opening hundreds of connections at once.
  std::size_t started = 0;
  while (!waiting_.empty() && started < kStartsPerPoll) {
    curl_multi_add_handle(multi_, waiting_.front()->easy_);
    waiting_.pop_front();
    ++started;
  }
  int running = 0;
  curl_multi_perform(multi_, &running);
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
  while (!finished_.empty()) {
    HttpRequest* request = finished_.front();
    finished_.erase(finished_.begin());
    curl_multi_remove_handle(multi_, request->easy_);
    request->added_ = false;
    --active_;
    request->awaiting_.resume();
  }
}

}  // namespace ff
