#pragma once

#include "async/Task.hpp"

#include <chrono>
#include <thread>

namespace ff::test {

// Polls `poll` (a transport's poll) until `done()` is true or `seconds` of real time passed.
template <class Poll, class Done>
bool pollUntil(Poll&& poll, Done&& done, double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    poll();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace ff::test
