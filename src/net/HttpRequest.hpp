#pragma once

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_set>
#include <string>
#include <vector>

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace ff {

enum class HttpMethod { Get, Post, Put };

class HttpRequestPool;

// The bounds of one request, so that none waits forever: connected within connectTimeout, done
// within requestTimeout (connecting included), and a reply body of at most maxBodyBytes, refused
// while it arrives rather than after it was buffered.
struct HttpLimits {
  static constexpr std::chrono::milliseconds kConnectTimeout{10'000};
  static constexpr std::chrono::milliseconds kRequestTimeout{30'000};
  static constexpr std::size_t kMaxReplyBytes = 16 * 1024 * 1024;

  std::chrono::milliseconds connectTimeout = kConnectTimeout;
  std::chrono::milliseconds requestTimeout = kRequestTimeout;
  std::size_t maxBodyBytes = kMaxReplyBytes;
};

// One request on libcurl's multi interface, awaited by one coroutine. `co_await request` sends it and
// resumes when the reply is complete or the request failed; destroying the request (with the
// coroutine that holds it) takes it off the wire at once.
class HttpRequest {
 public:
  struct Result {
    bool failed = true;     // no connection, an HTTP error status, a time-out or a receive failure
    bool tooLarge = false;  // failed because the body passed the limit (then the body is dropped)
    long status = 0;
    std::string error;      // what failed, for the log
    std::string body;
  };

  HttpRequest(HttpRequestPool& pool, HttpMethod method, std::string url, std::vector<std::string> headers,
              std::string body, HttpLimits limits = {});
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
  std::size_t maxBodyBytes_;
  Result result_;
  std::coroutine_handle<> awaiting_;
  bool added_ = false;
  bool done_ = false;
};

// The curl multi handle shared by every request of one transport (and the image downloader),
// driven through curl's socket interface: an epoll set says which connections are ready, so a
// poll only touches those.
class HttpRequestPool {
 public:
  HttpRequestPool();
  HttpRequestPool(const HttpRequestPool&) = delete;
  HttpRequestPool& operator=(const HttpRequestPool&) = delete;
  ~HttpRequestPool();

  // Runs curl's transfers without waiting and resumes every coroutine whose request ended.
  void poll();
  std::size_t active() const { return active_; }
  // For a loop that sleeps between polls: seconds until poll() has work without any socket
  // becoming ready (0: requests to start or to resume, else curl's own timer); nothing while no
  // request is in flight. The descriptor is readable when a socket curl watches is ready (-1
  // while no request is in flight).
  std::optional<double> secondsUntilDue() const;
  int readyDescriptor() const { return active_ > 0 ? epoll_ : -1; }

 private:
  friend class HttpRequest;
  void add(HttpRequest& request);
  void remove(HttpRequest& request);

  static constexpr std::size_t kStartsPerPoll = 8;
  static constexpr std::size_t kSocketsPerPoll = 16;
  static constexpr std::size_t kResumesPerPoll = 8;

  static int onSocket(CURL* easy, int socket, int what, void* self, void* socketData);
  static int onTimer(CURLM* multi, long timeoutMs, void* self);

  CURLM* multi_;
  int epoll_ = -1;
  std::unordered_set<int> watched_;  // sockets curl asked us to watch
  std::optional<std::chrono::steady_clock::time_point> timerDue_;
  std::size_t active_ = 0;
  // Requests made since the last poll, started by the next ones in the order they were made.
  std::deque<HttpRequest*> waiting_;
  // Requests whose reply is complete and whose coroutine is about to be resumed in this poll.
  std::deque<HttpRequest*> finished_;
};

}  // namespace ff
