#include "app/SyncContext.hpp"

#include "engine/Engine.hpp"
#include "engine/Scene.hpp"
#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"

namespace ff {

std::thread::id SyncContext::mainThread{};

SyncContext::Queue& SyncContext::queue() {
  // Made on first use, so a thread may queue work before the context object exists.
  static Queue instance;
  return instance;
}

SyncContext::SyncContext() { mainThread = std::this_thread::get_id(); }

bool SyncContext::isOnMainThread() { return std::this_thread::get_id() == mainThread; }

void SyncContext::RunOnMainThread(Action action) {
  if (!action) return;
  if (isOnMainThread()) {
    action();
    return;
  }
  Queue& q = queue();
  std::lock_guard guard(q.lock);
  q.runInUpdate.push_back(std::move(action));
  // Under the lock, so the frame loop cannot go away in between (onDestroy clears it under it).
  if (q.wake) q.wake();
}

std::size_t SyncContext::pending() {
  Queue& q = queue();
  std::lock_guard guard(q.lock);
  return q.runInUpdate.size();
}

void SyncContext::drain() {
  Queue& q = queue();
  while (true) {
    Action action;
    {
      std::lock_guard guard(q.lock);
      if (q.runInUpdate.empty()) return;
      action = std::move(q.runInUpdate.front());
      q.runInUpdate.pop_front();
    }
    try {
      action();
    } catch (...) {
      // One failing action must not keep the others (or the frame) from running.
      log::errorf("SyncContext action: {}", log::describe(std::current_exception()));
    }
  }
}

void SyncContext::onEnable() {
  if (hook_) return;
  engine::FrameLoop& frames = scene().engine().frames();
  hook_ = frames.addHook(engine::FramePhase::MainThreadDrain, "SyncContext", &SyncContext::drain);
  idleSource_ = frames.idle().addSource("SyncContext", []() -> std::optional<double> {
    if (pending() > 0) return 0.0;
    return std::nullopt;
  });
  Queue& q = queue();
  std::lock_guard guard(q.lock);
  q.wake = [&frames] { frames.wake(); };
}

void SyncContext::onDestroy() {
  engine::FrameLoop& frames = scene().engine().frames();
  if (hook_) frames.removeHook(*hook_);
  hook_.reset();
  if (idleSource_) frames.idle().removeSource(*idleSource_);
  idleSource_.reset();
  Queue& q = queue();
  std::lock_guard guard(q.lock);
  q.wake = nullptr;
}

}  // namespace ff
