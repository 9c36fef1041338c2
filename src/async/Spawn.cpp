#include "async/Spawn.hpp"

#include <memory>

namespace ff::async {
namespace {

// Holds a task registered on a lifetime (the task must not end that lifetime itself while it
// runs). It is freed either by the lifetime ending, which destroys the suspended task, or by the
// watcher coroutine below once the task has finished.
class SpawnedTask final : public reactive::Disposable {
 public:
  SpawnedTask(Task<void> task, std::string what) : task_(std::move(task)), what_(std::move(what)) {}

  // The owner ended while the task waits: destroy both coroutines where they are suspended.
  void dispose() override {
    watcher_ = Task<void>();
    task_ = Task<void>();
    delete this;
  }

  void start(reactive::Lifetime& owner) {
    owner.add(link_, *this);
    watcher_ = watch();
  }

 private:
  Task<void> watch() {
    try {
      co_await task_;
    } catch (...) {
      logUnobserved(what_, std::current_exception());
    }
    // Finished by itself: unregister and free, deferring the frame's own destruction to detach.
    link_.unlink();
    std::move(watcher_).detach(what_);
    delete this;
  }

  Task<void> task_;
  Task<void> watcher_;
  std::string what_;
  reactive::LifetimeLink link_;
};

}  // namespace

void spawn(reactive::Lifetime& owner, Task<void> task, std::string what) {
  if (owner.ended()) return;  // dropping the task destroys it unresumed
  if (task.done()) {
    logUnobserved(what, task.error());
    return;
  }
  // The owner is alive (checked above), so registering cannot dispose at once.
  auto* spawned = new SpawnedTask(std::move(task), std::move(what));
  spawned->start(owner);
}

}  // namespace ff::async
