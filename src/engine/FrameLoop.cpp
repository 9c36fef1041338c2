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

namespace ff::engine {

FrameLoop::FrameLoop(TimeStep step, async::Executor& executor, Input& input, SceneManager& scenes,
                     Preferences& preferences)
    : step_(step), executor_(executor), input_(input), scenes_(scenes), preferences_(preferences) {}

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
  if (step_ == TimeStep::Fixed) {
    delta_ = kFixedStep;
  } else {
    const auto now = std::chrono::steady_clock::now();
    delta_ = last_ == decltype(last_){} ? kFixedStep
                                        : std::chrono::duration<double>(now - last_).count();
    delta_ = std::clamp(delta_, 0.0, kLongestStep);
    last_ = now;
  }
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

void FrameLoop::runFrames(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) runFrame();
}

void FrameLoop::runFor(double seconds) {
  const double start = executor_.now();
  // A little slack so that 1.0 s at 1/60 s per frame is 60 frames, not 61.
  while (executor_.now() - start < seconds - 1e-9) runFrame();
}

}  // namespace ff::engine
