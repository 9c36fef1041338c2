#pragma once

// Records the log lines written while it lives, from any thread (the MQTT library's too), for
// tests that read the log. One at a time: the log has one sink.

#include "log/Log.hpp"

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace ff::test {

class LogRecorder {
 public:
  LogRecorder() {
    {
      std::lock_guard lock(store().mutex);
      store().lines.clear();
    }
    log::setLevel(log::Level::Debug);
    log::setSink(&record);
  }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;
  ~LogRecorder() {
    log::setSink(nullptr);
    log::setLevel(log::Level::Info);
  }

  // How many lines so far start with `prefix`.
  int count(std::string_view prefix) const {
    std::lock_guard lock(store().mutex);
    int n = 0;
    for (const auto& [level, text] : store().lines) n += text.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  // Waits up to `timeout` of real time until `n` lines start with `prefix`.
  bool reached(std::string_view prefix, int n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (count(prefix) < n) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Every line so far, one a line, for failure messages.
  std::string text() const {
    std::lock_guard lock(store().mutex);
    std::string out;
    for (const auto& [level, line] : store().lines) out += line + "\n";
    return out;
  }
  // The error-level lines so far, in order.
  std::vector<std::string> errors() const {
    std::lock_guard lock(store().mutex);
    std::vector<std::string> out;
    for (const auto& [level, text] : store().lines) {
      if (level == log::Level::Error) out.push_back(text);
    }
    return out;
  }

 private:
  struct Store {
    std::mutex mutex;
    std::vector<std::pair<log::Level, std::string>> lines;
  };
  static Store& store() {
    static Store instance;
    return instance;
  }
  static void record(log::Level level, std::string_view text) {
    std::lock_guard lock(store().mutex);
    store().lines.emplace_back(level, std::string(text));
  }
};

}  // namespace ff::test
