#pragma once

#include <cstdint>
#include <vector>

namespace ff::reactive {

class Reaction;
struct Edge;

// The scheduler's state: which reaction is running (reads made now subscribe it), where in its old
// dependency list the next read is expected, and the queue of reactions for the next flush.
// Main thread only; this is the one piece of global state of the reactive core.
class Tracker {
 public:
  struct Context {
    Reaction* reaction = nullptr;
    Edge* cursor = nullptr;  // the old dependency expected to be read next
    Edge* tail = nullptr;    // the last dependency of the running reaction, for appending
  };

  static Tracker& instance();

  Context context;
  std::uint64_t epoch = 0;
  std::vector<Reaction*> queue;
  std::vector<Reaction*> batch;
  bool flushing = false;

  Edge* newEdge();
  void freeEdge(Edge* edge);
};

}  // namespace ff::reactive
