#include "async/Executor.hpp"

namespace ff::async {

Executor& Executor::main() {
  static Executor executor;
  return executor;
}

Executor::Timers::iterator Executor::addTimer(double due, Delay* delay) {
  return timers_.emplace(std::make_pair(due, sequence_++), delay).first;
}

void Executor::advance(double seconds) {
  now_ += seconds;
  const std::uint64_t startedBefore = sequence_;
  // Resume one at a time from the front: a resumed coroutine may start or cancel other waits.
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->first.first > now_) break;
    if (it->first.second >= startedBefore) {
      ++it;
      continue;
    }
    Delay* delay = it->second;
    timers_.erase(it);
    delay->waiting_ = false;
    delay->handle_.resume();
    it = timers_.begin();
  }
}

void Executor::post(std::function<void()> work) { posted_.push_back(std::move(work)); }

void Executor::runPosted() {
  std::vector<std::function<void()>> batch;
  batch.swap(posted_);
  for (auto& work : batch) work();
}

}  // namespace ff::async
