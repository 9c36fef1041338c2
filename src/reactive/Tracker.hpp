#pragma once

#include "reactive/Pool.hpp"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace ff::reactive {

class Atom;
class Reaction;
struct Edge;

// One entry of a reaction's dependency list: the atom it read and the edge that subscribes it.
// A null atom is a hole left by an atom destroyed since, or the end marker after the last entry.
struct Dependency {
  Atom* atom;
  Edge* edge;
};

// What the cursor of a read outside any run points at: an end marker no atom matches.
inline constinit Dependency gNoDependencies{};

// Reactions waiting for a flush, in the order they were queued: a plain array whose growth is out
// of line, so that queueing a reaction (every notifying write does) is a few instructions and saves
// no registers.
class ReactionQueue {
 public:
  constexpr ReactionQueue() = default;
  ReactionQueue(const ReactionQueue&) = delete;
  ReactionQueue& operator=(const ReactionQueue&) = delete;
  ~ReactionQueue() { ::operator delete(data_); }

  void push(Reaction* reaction) {
    if (size_ == capacity_) [[unlikely]] grow();
    data_[size_++] = reaction;
  }
  // Takes `reaction` out, keeping the order of the others; false when it is not there.
  bool remove(Reaction* reaction);
  bool empty() const { return size_ == 0; }
  Reaction* const* begin() const { return data_; }
  Reaction* const* end() const { return data_ + size_; }
  void clear() { size_ = 0; }
  void swap(ReactionQueue& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  [[gnu::noinline, gnu::cold]] void grow();

  Reaction** data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The scheduler's state: which reaction is running (reads made now subscribe it), where in its
// dependency list the next read is expected, and the queue of reactions for the next flush.
// Main thread only; this is the one piece of global state of the reactive core.
struct Tracker {
  // A run's number E stamps the atoms it reads out of order and the edges it finds; E + 1 marks the
  // edges it skipped over (see Reaction::trackOutOfOrder). Runs take two numbers each, so a mark
  // left by an earlier run never matches; 0 is never a run's number.
  static constexpr std::uint64_t kNoRun = 0;

  struct Context {
    Reaction* reaction = nullptr;           // null outside a run, or when the running reaction was disposed
    Dependency* cursor = &gNoDependencies;  // the old dependency expected to be read next
    Dependency* held = nullptr;             // the cursor while the run is checked
    std::uint64_t epoch = kNoRun;           // the running reaction's run number
    std::uint32_t freshBegin = 0;           // where this run's entries in `fresh` start
    bool skipped = false;                   // some old dependency was passed over out of order
    // A read that matches the cursor's entry checks no lifetime: the entry shows the atom was read
    // while its lifetime lived, and no lifetime has ended since the reaction's last check. After
    // any lifetime ended, runs are checked: the cursor is held aside and points at the end marker,
    // so every read takes the slow path, which checks, and moves the held cursor instead.
    bool checked = false;

    Dependency* position() const { return checked ? held : cursor; }
    void moveTo(Dependency* position) { (checked ? held : cursor) = position; }
    void check() {
      if (checked) return;
      held = cursor;
      cursor = &gNoDependencies;
      checked = true;
    }
  };

  Context context;
  std::uint64_t epoch = kNoRun;
  std::uint64_t lifetimesEnded = 0;
  // Edges created by running reactions for atoms read before their old dependencies were all
  // passed; each run appends them to its list when it ends. Nested runs stack their entries.
  std::vector<Edge*> fresh;
  ReactionQueue queue;
  ReactionQueue batch;
  bool flushing = false;

  Edge* newEdge();
  void freeEdge(Edge* edge);

  // Called by every Lifetime that ends; a run in progress checks its reads from now on.
  void lifetimeEnded() {
    ++lifetimesEnded;
    if (context.reaction != nullptr) context.check();
  }
};

extern constinit Tracker gTracker;

}  // namespace ff::reactive
