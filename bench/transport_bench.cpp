// The HTTP transport against raw libcurl on the same loopback server, side by side in one run:
//  - Sequential: 1,000 GETs one after the other through HttpTransport (the frame loop's poll()
//    spinning until each reply) against curl_easy_perform of the same requests on one reused handle.
//  - InFlight500: 500 GETs started at once; the counter "longest_poll_us" is the longest single
//    poll() call while they complete (the frame budget the transport takes).

#include "models/Ref.hpp"
#include "net/HttpTransport.hpp"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Probe {
  int value = 0;
  template <class V>
  void fields(V& v) {
    v("value", value);
  }
};

// A minimal keep-alive HTTP server on loopback with a deep listen queue, so that 500 connections
// opened at once are all accepted (the usual test server's queue of 5 would drop most of them and
// measure TCP's retry timers instead of the client). Every request gets the same small envelope.
class Server {
 public:
  Server() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1024);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~Server() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    for (auto& worker : workers_) worker.join();
  }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }

 private:
  void acceptLoop() {
    while (!stopping_) {
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      int one = 1;
      ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      workers_.emplace_back([client] { serve(client); });
    }
  }
  static void serve(int client) {
    static const std::string kBody = R"({"success":1,"code":0,"message":"","data":{"value":7}})";
    static const std::string kReply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                      std::to_string(kBody.size()) + "\r\n\r\n" + kBody;
    std::string pending;
    char buffer[4096];
    for (;;) {
      ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(n));
      std::size_t end;
      while ((end = pending.find("\r\n\r\n")) != std::string::npos) {
        pending.erase(0, end + 4);
        if (::send(client, kReply.data(), kReply.size(), MSG_NOSIGNAL) < 0) break;
      }
    }
    ::close(client);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};

Server& server() {
  static Server s;
  return s;
}

constexpr int kSequential = 1000;
constexpr int kInFlight = 500;

void Sequential_HttpTransport(benchmark::State& state) {
  ff::HttpTransport http({server().baseUrl(), [] { return std::optional<std::string>("token"); }});
  for (auto _ : state) {
    for (int i = 0; i < kSequential; ++i) {
      auto task = http.Get<Probe>("wallet/detail");
      while (!task.done()) http.poll();
      benchmark::DoNotOptimize(task.result()->value);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSequential);
}

size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void Sequential_RawCurlEasy(benchmark::State& state) {
  CURL* curl = curl_easy_init();
  const std::string url = server().baseUrl() + "wallet/detail";
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, "Authorization: Bearer token");
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  for (auto _ : state) {
    for (int i = 0; i < kSequential; ++i) {
      body.clear();
      curl_easy_perform(curl);
      benchmark::DoNotOptimize(body.data());
    }
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  state.SetItemsProcessed(state.iterations() * kSequential);
}

void InFlight500_HttpTransport(benchmark::State& state) {
  ff::HttpTransport http({server().baseUrl(), nullptr});
  double longest = 0;
  for (auto _ : state) {
    std::vector<ff::async::Task<ff::Ref<Probe>>> tasks;
    tasks.reserve(kInFlight);
    for (int i = 0; i < kInFlight; ++i) tasks.push_back(http.Get<Probe>("wallet/detail"));
    for (;;) {
      auto t0 = std::chrono::steady_clock::now();
      http.poll();
      auto t1 = std::chrono::steady_clock::now();
      longest = std::max(longest, std::chrono::duration<double, std::micro>(t1 - t0).count());
      bool all = true;
      for (auto& t : tasks) all = all && t.done();
      if (all) break;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  state.counters["longest_poll_us"] = longest;
}

}  // namespace

BENCHMARK(Sequential_HttpTransport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Sequential_RawCurlEasy)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(InFlight500_HttpTransport)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
