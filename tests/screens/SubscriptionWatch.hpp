#pragma once

#include "automation/Driver.hpp"
#include "log/Log.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

namespace ff::test {

// Counts the push channel's confirmed subscriptions to the player's own topic, from the debug lines
// the client writes on the MQTT library's threads; error lines still go to standard error.
class SubscriptionWatch {
 public:
  SubscriptionWatch() {
    count() = 0;
    log::setSink([](log::Level level, std::string_view text) {
      if (text.rfind("The MQTT client subscribed to topic: users/", 0) == 0) ++count();
      if (level == log::Level::Error) std::fprintf(stderr, "ERROR %.*s\n", static_cast<int>(text.size()), text.data());
    });
  }
  ~SubscriptionWatch() {
    log::setSink(nullptr);
    log::setLevel(log::Level::Info);
  }
  int confirmed() const { return count(); }
  // Runs the client's frames through `driver` until a first subscription is confirmed or `seconds`
  // of real time pass (the broker answers on its own time); true when one was.
  bool waitForFirst(automation::Driver& driver, double seconds = 20) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (confirmed() == 0 && std::chrono::steady_clock::now() < deadline) {
      driver.execute("frames 1");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return confirmed() >= 1;
  }

 private:
  static std::atomic<int>& count() {
    static std::atomic<int> value{0};  // the sink is a plain function
    return value;
  }
};

}  // namespace ff::test
