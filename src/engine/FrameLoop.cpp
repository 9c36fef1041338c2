#include "engine/FrameLoop.hpp"

#include "async/Executor.hpp"
#include "engine/Input.hpp"
#include "engine/Preferences.hpp"
#include "engine/SceneManager.hpp"
#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace ff::engine {

FrameLoop::FrameLoop(TimeStep step, async::Executor& executor, Input& input, SceneManager& scenes,
                     Preferences& preferences)
    : step_(step), executor_(executor), input_(input), scenes_(scenes), preferences_(preferences) {
  // What the engine itself may have waiting for the next frame.
  idle_.addSource("input", [this]() -> std::optional<double> {
    if (input_.pending()) return 0.0;
    return std::nullopt;
  });
  // Game time is due by the time the next frame adds, which is the real time since this one began.
  idle_.addSource("timed waits", [this]() -> std::optional<double> {
    if (executor_.hasPosted()) return 0.0;
    if (auto due = executor_.nextDue()) return *due - executor_.now() - sinceFrameStart();
    return std::nullopt;
  });
  idle_.addSource("reactions", []() -> std::optional<double> {
    if (reactive::pending()) return 0.0;
    return std::nullopt;
  });
  idle_.addSource("scenes", [this]() -> std::optional<double> {
    if (auto next = scenes_.nextChange()) return *next - sinceFrameStart();
    return std::nullopt;
  });
}

FrameLoop::HookId FrameLoop::addHook(FramePhase phase, std::string name, std::function<void()> hook) {
  hooks_.push_back({++lastId_, phase, std::move(name), std::move(hook)});
  return lastId_;
}

bool FrameLoop::removeHook(HookId id) {
  const auto before = hooks_.size();
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
  return hooks_.size() != before;
}

template <class F>
void FrameLoop::guarded(const char* what, F&& step) {
  try {
    step();
  } catch (...) {
    log::errorf("frame {}: {}: {}", frames_, what, log::describe(std::current_exception()));
  }
}

void FrameLoop::runHooks(FramePhase phase) {
  // By id over a copy: a hook may add or remove hooks.
  std::vector<HookId> ids;
  for (const Hook& h : hooks_) {
    if (h.phase == phase) ids.push_back(h.id);
  }
  for (HookId id : ids) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;
    std::function<void()> run = it->run;
    const std::string name = it->name;
    guarded(name.c_str(), run);
  }
}

void FrameLoop::runFrame() {
  if (inFrame_) throw std::logic_error("runFrame called from inside a frame");
  inFrame_ = true;
  ++frames_;
  frameStart_ = std::chrono::steady_clock::now();
  if (step_ == TimeStep::Fixed) {
    delta_ = kFixedStep;
  } else {
    const auto now = frameStart_;
    if (last_ == decltype(last_){}) {
      delta_ = kFixedStep;
    } else {
      // A stalled frame does not jump the game ahead, but time spent asleep for want of work
      // passes in full: the timed wait the loop slept for is due now.
      const double slept = std::chrono::duration<double>(slept_).count();
      const double worked = std::chrono::duration<double>(now - last_).count() - slept;
      delta_ = std::clamp(worked, 0.0, kLongestStep) + std::max(slept, 0.0);
    }
    last_ = now;
  }
  slept_ = {};
  runHooks(FramePhase::Input);
  guarded("input", [&] { input_.dispatch(); });
  runHooks(FramePhase::NetworkPoll);
  guarded("posted work", [&] { executor_.runPosted(); });
  runHooks(FramePhase::MainThreadDrain);
  guarded("timed waits", [&] { executor_.advance(delta_); });
  guarded("reactions", [] { reactive::flush(); });
  guarded("update", [&] { scenes_.update(delta_); });
  runHooks(FramePhase::Update);
  runHooks(FramePhase::Render);
  guarded("end of frame", [&] { scenes_.endOfFrame(); });
  guarded("preferences", [&] { preferences_.flushIfChanged(); });
  inFrame_ = false;
}

double FrameLoop::sinceFrameStart() const {
  if (frameStart_ == std::chrono::steady_clock::time_point{}) return 0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart_).count();
}

void FrameLoop::waitForNextFrame() {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // Frames are at least a period apart even where presenting does not wait for vsync (a software
  // renderer, a virtual display), so a busy screen does not spin a core either.
  const auto earliest = frameStart_ + kFramePeriod;
  if (start < earliest) std::this_thread::sleep_until(earliest);
  if (step_ == TimeStep::Real) idle_.wait();
  slept_ += Clock::now() - start;
}

void FrameLoop::runFrames(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) runFrame();
}

void FrameLoop::runFor(double seconds) {
  const double start = executor_.now();
  // A little slack so that 1.0 s at 1/60 s per frame is 60 frames, not 61.
  while (executor_.now() - start < seconds - 1e-9) runFrame();
}

}  // namespace ff::engine
