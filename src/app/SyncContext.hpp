#pragma once

#include "engine/Behaviour.hpp"
#include "engine/FrameLoop.hpp"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace ff {

// Hands work from other threads (the push channel's library threads) to the main thread. The
// queue is process-wide and its lock is the only one of the client: other threads only append;
// the main thread takes actions out one at a time under the lock and runs each outside it, once
// per frame, so an action may queue more work and that work still runs in the same frame. Work
// queued from another thread wakes a frame loop that sleeps for want of work.
class SyncContext final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "SyncContext";

  using Action = std::function<void()>;

  // Takes the calling thread as the main thread.
  SyncContext();

  // Runs `action` at once when called on the main thread; otherwise queues it for the next drain.
  static void RunOnMainThread(Action action);
  static bool isOnMainThread();
  // Runs every queued action, including those queued while it runs, in order (the frame hook).
  static void drain();
  static std::size_t pending();

  bool wantsUpdate() const override { return false; }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  struct Queue {
    std::mutex lock;
    std::deque<Action> runInUpdate;
    // Wakes the frame loop of the context that drains the queue; empty while there is none.
    std::function<void()> wake;
  };
  static Queue& queue();
  static std::thread::id mainThread;

  std::optional<engine::FrameLoop::HookId> hook_;
  std::optional<engine::IdleWait::SourceId> idleSource_;
};

}  // namespace ff
