#pragma once

#include "reactive/Tracker.hpp"

#include <cstdint>

namespace ff::reactive {

// A reaction's dependencies in the order its runs read them, in one array that always ends in an
// end marker (a null entry), so a read compares the next entry without checking the bounds. The
// few dependencies of a typical reaction live inside the reaction itself; more move to the heap.
// Nothing here touches atoms or edges: the reaction that owns the list keeps them consistent.
class DependencyList {
 public:
  DependencyList() { inline_[0] = {}; }
  DependencyList(const DependencyList&) = delete;
  DependencyList& operator=(const DependencyList&) = delete;
  ~DependencyList();

  Dependency* begin() { return data_; }
  Dependency* end() { return data_ + size_; }
  std::uint32_t size() const { return size_; }

  // Adds an entry at the end and returns the new end; the storage may move, so pointers into it
  // are stale afterwards.
  Dependency* append(Atom* atom, Edge* edge) {
    if (full()) [[unlikely]] grow();
    return appendToRoom(atom, edge);
  }
  bool full() const { return size_ == capacity_; }
  // append() when the list is not full.
  Dependency* appendToRoom(Atom* atom, Edge* edge) {
    Dependency* at = data_ + size_++;
    at[0] = {atom, edge};
    at[1] = {};
    return at + 1;
  }
  // Keeps the first `size` entries.
  void truncate(std::uint32_t size) {
    size_ = size;
    data_[size_] = {};
  }

 private:
  static constexpr std::uint32_t kInline = 4;

  [[gnu::noinline, gnu::cold]] void grow();

  Dependency* data_ = inline_;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = kInline;  // entries, not counting the end marker
  Dependency inline_[kInline + 1];    // set up to the end marker only
};

}  // namespace ff::reactive
