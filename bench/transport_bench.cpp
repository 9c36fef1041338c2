// The HTTP transport against raw libcurl on the same loopback server, side by side in one run:
//  - Sequential: 1,000 GETs one after the other through HttpTransport (the frame loop's poll()
//    spinning until each reply) against curl_easy_perform of the same requests on one reused handle.
//  - InFlight500: 500 GETs started at once; the counter "longest_poll_us" is the longest single
//    poll() call while they complete (the frame budget the transport takes).

#include "models/Ref.hpp"
#include "net/HttpTransport.hpp"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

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

class Server {
 public:
  Server() {
    // One worker per connection in flight, so the server never makes the 500 wait in line.
    server_.new_task_queue = [] { return new httplib::ThreadPool(520); };
    server_.set_keep_alive_timeout(1);
    server_.set_tcp_nodelay(true);
    server_.Get(".*", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"success":1,"code":0,"message":"","data":{"value":7}})", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    server_.stop();
    thread_.join();
  }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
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
