#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ff::async {

class Delay;

// A source of game time in seconds.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

// The main thread's executor: the game clock that the frame loop advances, the timed waits that
// resume when their game time has come, and work posted for the next frame. Main thread only.
class Executor final : public Clock {
 public:
  Executor() = default;
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  // The executor the frame loop drives and timed waits use by default.
  static Executor& main();

  double now() const override { return now_; }

  // Moves game time forward by `seconds` and resumes, in time order, every timed wait that is now
  // due. A wait started while this runs is resumed at the earliest by the next advance, even with
  // a zero delay, so a loop of zero waits yields once per frame.
  void advance(double seconds);

  // Runs `work` on the next runPosted() (once per frame).
  void post(std::function<void()> work);
  // Runs what was posted before this call; work posted meanwhile waits for the next call.
  void runPosted();

  std::size_t pendingWaits() const { return timers_.size(); }
  // The game time at which the earliest timed wait is due; nothing when none waits.
  std::optional<double> nextDue() const {
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.first;
  }
  bool hasPosted() const { return !posted_.empty(); }

  // Timer bookkeeping for the awaiter of delay(); see Delay below.
  using Timers = std::map<std::pair<double, std::uint64_t>, Delay*>;
  Timers::iterator addTimer(double due, Delay* delay);
  void cancelTimer(Timers::iterator key) { timers_.erase(key); }

 private:
  double now_ = 0;
  std::uint64_t sequence_ = 0;
  Timers timers_;
  std::vector<std::function<void()>> posted_;
};

// `co_await delay(seconds)`: resumes after that much game time. Destroying the waiting coroutine
// cancels the wait.
class Delay {
 public:
  Delay(Executor& executor, double seconds) : executor_(executor), seconds_(seconds) {}
  Delay(const Delay&) = delete;
  Delay& operator=(const Delay&) = delete;
  ~Delay() {
    if (waiting_) executor_.cancelTimer(key_);
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    handle_ = handle;
    key_ = executor_.addTimer(executor_.now() + seconds_, this);
    waiting_ = true;
  }
  void await_resume() noexcept {}

 private:
  friend class Executor;
  Executor& executor_;
  double seconds_;
  std::coroutine_handle<> handle_;
  Executor::Timers::iterator key_{};
  bool waiting_ = false;
};

inline Delay delay(double seconds) { return Delay(Executor::main(), seconds); }
inline Delay delay(Executor& executor, double seconds) { return Delay(executor, seconds); }

}  // namespace ff::async
