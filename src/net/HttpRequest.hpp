#pragma once

#include <coroutine>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace ff {

enum class HttpMethod { Get, Post, Put };

class HttpRequestPool;

// One request on libcurl's multi interface, awaited by one coroutine. `co_await request` sends it and
// resumes when the reply is complete or the request failed; destroying the request (with the
// coroutine that holds it) takes it off the wire at once.
class HttpRequest {
 public:
  struct Result {
    bool failed = true;   // no connection, an HTTP error status, or a receive failure
    long status = 0;
    std::string error;    // what failed, for the log
    std::string body;
  };

  HttpRequest(HttpRequestPool& pool, HttpMethod method, std::string url, std::vector<std::string> headers,
              std::string body);
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  bool await_ready() const noexcept { return done_; }
  void await_suspend(std::coroutine_handle<> awaiting);
  Result await_resume() { return std::move(result_); }

 private:
  friend class HttpRequestPool;
  static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self);
  void finish(int curlCode);

  HttpRequestPool& pool_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  std::string url_;
  std::string requestBody_;
  Result result_;
  std::coroutine_handle<> awaiting_;
  bool added_ = false;
  bool done_ = false;
};

// The curl multi handle shared by every request of one transport (and the image downloader).
class HttpRequestPool {
 public:
  HttpRequestPool();
  HttpRequestPool(const HttpRequestPool&) = delete;
  HttpRequestPool& operator=(const HttpRequestPool&) = delete;
  ~HttpRequestPool();

  // Runs curl's transfers without waiting and resumes every coroutine whose request ended.
  void poll();
  std::size_t active() const { return active_; }

 private:
  friend class HttpRequest;
  void add(HttpRequest& request);
  void remove(HttpRequest& request);

  static constexpr std::size_t kStartsPerPoll = 16;

  CURLM* multi_;
  std::size_t active_ = 0;
  // Requests made since the last poll, started by the next ones in the order they were made.
  std::deque<HttpRequest*> waiting_;
  // Requests whose reply is complete and whose coroutine is about to be resumed in this poll.
  std::vector<HttpRequest*> finished_;
};

}  // namespace ff
