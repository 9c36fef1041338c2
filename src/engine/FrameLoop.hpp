#pragma once

#include "engine/IdleWait.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ff::async {
class Executor;
}

namespace ff::engine {

class Input;
class Preferences;
class SceneManager;

// How game time advances: by the real time between frames (a window), or by 1/60 s per frame
// with frames run as fast as they can (tests and the driver).
enum class TimeStep { Real, Fixed };

// The slots other layers fill, in frame order.
enum class FramePhase {
  Input,            // a backend polls its events into Input (before they are dispatched)
  NetworkPoll,      // the HTTP transport drives its transfers and resumes finished requests
  MainThreadDrain,  // work handed over from other threads runs
  Update,           // after the components' own updates
  Render,           // drawing (nothing when headless)
};

// One frame, always in this order:
//   1. input hooks, then queued pointer and keyboard input is dispatched;
//   2. network-poll hooks;
//   3. work posted to the main executor, then the main-thread-drain hooks;
//   4. game time advances and due timed waits resume;
//   5. reactive::flush() runs every queued reaction once;
//   6. behaviours start and update, components update, physics steps; then the update hooks;
//   7. render hooks; then the end of the frame: destruction asked for during the frame, a scene
//      switch, and the preference store written if it changed.
// An error escaping a hook is logged with the hook's name; the frame goes on.
//
// Between frames a running program calls waitForNextFrame(). Frames are paced to at most 60 a
// second (a window's vsync usually does it already); with the real time step the loop then sleeps
// while nothing needs a frame (see IdleWait): it wakes for input, network replies, work handed
// over from other threads, the next timed wait and any component that animates. The time slept
// counts in full towards the next frame's game time, so a timed wait resumes on time after a
// sleep; only the frame's own work is bounded by kLongestStep. With the fixed step (tests, the
// driver) it never sleeps beyond the pacing.
class FrameLoop {
 public:
  using HookId = std::uint64_t;
  static constexpr double kFixedStep = 1.0 / 60.0;
  static constexpr double kLongestStep = 0.25;  // a stalled window does not jump the game ahead

  FrameLoop(TimeStep step, async::Executor& executor, Input& input, SceneManager& scenes,
            Preferences& preferences);

  HookId addHook(FramePhase phase, std::string name, std::function<void()> hook);
  bool removeHook(HookId id);

  void runFrame();
  void runFrames(std::uint64_t count);
  // Runs frames until at least `seconds` of game time have passed.
  void runFor(double seconds);

  // Paces the loop and, with the real time step, sleeps until the next frame is needed.
  void waitForNextFrame();
  // Where the wake sources of other layers go (the platform's events, the network, other threads).
  IdleWait& idle() { return idle_; }
  // Ends a sleep of waitForNextFrame() from any thread.
  void wake() { idle_.wake(); }
  static constexpr std::chrono::microseconds kFramePeriod{16'667};

  TimeStep timeStep() const { return step_; }
  double deltaTime() const { return delta_; }
  std::uint64_t frameCount() const { return frames_; }
  bool inFrame() const { return inFrame_; }

 private:
  struct Hook {
    HookId id;
    FramePhase phase;
    std::string name;
    std::function<void()> run;
  };
  void runHooks(FramePhase phase);
  // Real seconds since the last frame began (0 before the first).
  double sinceFrameStart() const;
  template <class F>
  void guarded(const char* what, F&& step);

  TimeStep step_;
  async::Executor& executor_;
  Input& input_;
  SceneManager& scenes_;
  Preferences& preferences_;
  std::vector<Hook> hooks_;
  HookId lastId_ = 0;
  std::uint64_t frames_ = 0;
  double delta_ = 0;
  bool inFrame_ = false;
  std::chrono::steady_clock::time_point last_{};        // the last frame's start (real time step)
  std::chrono::steady_clock::time_point frameStart_{};
  std::chrono::steady_clock::duration slept_{};  // since the last frame began
  IdleWait idle_;
};

}  // namespace ff::engine
