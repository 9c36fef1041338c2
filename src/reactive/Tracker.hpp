#pragma once

#include "reactive/Pool.hpp"

#include <cstdint>
#include <vector>

namespace ff::reactive {

class Reaction;
struct Edge;

// The scheduler's state: which reaction is running (reads made now subscribe it), where in its old
// dependency list the next read is expected, and the queue of reactions for the next flush.
// Main thread only; this is the one piece of global state of the reactive core.
struct Tracker {
  struct Context {
    Reaction* reaction = nullptr;  // null outside a run, or when the running reaction was disposed
    std::uint64_t epoch = 0;       // the running reaction's run number
    Edge* cursor = nullptr;        // the old dependency expected to be read next
    std::uint32_t kept = 0;        // old dependencies read again in this run
    std::uint32_t added = 0;       // dependencies new in this run
  };

  Context context;
  std::uint64_t epoch = 0;
  std::vector<Reaction*> queue;
  std::vector<Reaction*> batch;
  bool flushing = false;

  Edge* newEdge();
  void freeEdge(Edge* edge);
};

extern constinit Tracker gTracker;


}  // namespace ff::reactive
