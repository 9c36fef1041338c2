#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace ff::async {

template <class T>
class Task;

// Writes the one error line of an error that escaped a task nobody awaits.
void logUnobserved(const std::string& what, std::exception_ptr error);

namespace detail {

// What happens when a coroutine of a Task finishes: resume whoever awaits it, or, for a task nobody
// holds any more (detached), report an escaping error and free the frame.
class PromiseBase {
 public:
  std::suspend_never initial_suspend() noexcept { return {}; }  // eager: runs inside the call

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
      PromiseBase& promise = self.promise();
      if (promise.continuation_) return promise.continuation_;
      if (promise.detached_) {
        promise.reportDetachedError();
        self.destroy();
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept { error_ = std::current_exception(); }

  void setContinuation(std::coroutine_handle<> continuation) { continuation_ = continuation; }
  void detach(std::string what) {
    detached_ = true;
    what_ = std::move(what);
  }
  std::exception_ptr error() const { return error_; }
  void rethrowIfFailed() const {
    if (error_) std::rethrow_exception(error_);
  }
  void reportDetachedError() const;

 private:
  std::coroutine_handle<> continuation_;
  std::exception_ptr error_;
  std::string what_;
  bool detached_ = false;
};

template <class T>
class Promise : public PromiseBase {
 public:
  Task<T> get_return_object() noexcept;
  template <class U>
  void return_value(U&& value) {
    value_.emplace(std::forward<U>(value));
  }
  T take() {
    rethrowIfFailed();
    return std::move(*value_);
  }

 private:
  std::optional<T> value_;
};

template <>
class Promise<void> : public PromiseBase {
 public:
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
  void take() { rethrowIfFailed(); }
};

}  // namespace detail

// An eager coroutine task: it runs synchronously, inside the call that starts it, up to its first
// suspension, and resumes later on the main thread. Awaiting it gives its result or rethrows its
// error. Destroying a Task whose coroutine is still suspended destroys the coroutine unresumed,
// which also cancels whatever it waits for (a timed wait, a web request).
template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // The result of a finished task (rethrows its error).
  T result() { return handle_.promise().take(); }
  std::exception_ptr error() const { return handle_ ? handle_.promise().error() : nullptr; }

  bool await_ready() const noexcept { return done(); }
  void await_suspend(std::coroutine_handle<> awaiting) noexcept {
    handle_.promise().setContinuation(awaiting);
  }
  T await_resume() { return handle_.promise().take(); }

  // Gives up ownership: the coroutine frees itself when it finishes, and an error that escapes it
  // goes to the log of unobserved errors as one error line naming `what`.
  void detach(std::string what) && {
    if (!handle_) return;
    Handle handle = std::exchange(handle_, {});
    if (handle.done()) {
      handle.promise().detach(std::move(what));
      handle.promise().reportDetachedError();
      handle.destroy();
      return;
    }
    handle.promise().detach(std::move(what));
  }

 private:
  void reset() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  Handle handle_;
};

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

}  // namespace detail

// Starts and forgets: the task runs on, and an error that escapes it is logged.
inline void detach(Task<void> task, std::string what) { std::move(task).detach(std::move(what)); }

}  // namespace ff::async
