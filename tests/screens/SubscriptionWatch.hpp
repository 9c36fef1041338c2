#pragma once

#include "log/Log.hpp"

#include <atomic>
#include <cstdio>
#include <string_view>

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

 private:
  static std::atomic<int>& count() {
    static std::atomic<int> value{0};  // the sink is a plain function
    return value;
  }
};

}  // namespace ff::test
