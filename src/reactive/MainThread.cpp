/*
 * Remembers the first calling thread and compares every later caller with it.
 */
#include "reactive/MainThread.hpp"

#include <thread>

namespace ff::reactive {

bool onMainThread() {
  static const std::thread::id mainThread = std::this_thread::get_id();
  return std::this_thread::get_id() == mainThread;
}

}  // namespace ff::reactive
