#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ff::engine {

// Why the last wait ended.
enum class WakeReason {
  Due,         // a source said a frame is due (now, or its time came)
  Descriptor,  // a watched descriptor became ready (the display's connection, network sockets)
  Woken,       // wake() was called (work handed over by another thread)
};

// How a client with nothing to do waits for the next reason to draw. Sources say when they next
// need a frame: now (an animation, queued input, a reaction), in some seconds (a timed wait, a
// network timer, the caret's blink), or never; some also give a descriptor to watch (the display
// connection, the network's socket set). wait() sleeps in one poll() on every descriptor and an
// event counter that wake() bumps from any thread, for as long as no source is due. A long sleep
// is cut into slices of at most kLongestSlice to ask the sources again, so a source that changes
// without a descriptor (a flag set by a signal handler) is heard within a slice.
class IdleWait {
 public:
  using SourceId = std::uint64_t;
  // Seconds until the source needs a frame (0 or less: now); nothing when it needs none.
  using Due = std::function<std::optional<double>()>;
  // A descriptor to watch for reading, or -1 for none at the moment.
  using Descriptor = std::function<int()>;

  static constexpr double kLongestSlice = 0.5;
  // A source due within this is due now: a poll cannot sleep shorter than a millisecond.
  static constexpr double kNow = 0.001;

  IdleWait();
  ~IdleWait();
  IdleWait(const IdleWait&) = delete;
  IdleWait& operator=(const IdleWait&) = delete;

  SourceId addSource(std::string name, Due due, Descriptor descriptor = {});
  bool removeSource(SourceId id);

  // The soonest any source needs a frame, in seconds (0: now); nothing when none needs one.
  std::optional<double> due() const;
  // The name of the source that is due first (for diagnostics), empty when none is.
  std::string dueSource() const;

  // Sleeps until a source is due, a descriptor is ready or wake() is called; the reason.
  WakeReason wait();
  // Ends a wait that is going on, or the next one. Safe from any thread and from a signal handler.
  void wake();

  struct Counts {
    std::uint64_t waits = 0;        // waits that slept
    std::uint64_t descriptor = 0;   // of which ended by a ready descriptor
    std::uint64_t woken = 0;        // of which ended by wake()
  };
  const Counts& counts() const { return counts_; }

 private:
  struct Source {
    SourceId id;
    std::string name;
    Due due;
    Descriptor descriptor;
  };
  // The soonest due time and the index of its source.
  std::optional<std::pair<double, std::size_t>> soonest() const;
  void drainWakes();

  std::vector<Source> sources_;
  SourceId lastId_ = 0;
  int wakeFd_ = -1;
  Counts counts_;
};

}  // namespace ff::engine
