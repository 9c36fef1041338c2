#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace ff::reactive {

// A free list of fixed-size blocks for the small objects the core makes and drops all the time
// (atoms and dependency edges). Main thread only, like everything reactive.
template <class T, std::size_t kChunk = 256>
class Pool {
 public:
  constexpr Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() {
    for (void* chunk : chunks_) ::operator delete(chunk);
  }

  void* allocate() {
    Block* block = free_;
    if (block == nullptr) [[unlikely]] block = grow();
    free_ = block->next;
    return block;
  }

  // Whether allocate() would have to grow the pool; take() is allocate() when it would not.
  bool empty() const { return free_ == nullptr; }
  void* take() {
    Block* block = free_;
    free_ = block->next;
    return block;
  }

  void release(void* p) {
    auto* block = static_cast<Block*>(p);
    block->next = free_;
    free_ = block;
  }

 private:
  union Block {
    Block* next;
    alignas(T) unsigned char storage[sizeof(T)];
  };

  // Out of line, so that allocate() stays a few instructions that need no saved registers.
  [[gnu::noinline, gnu::cold]] Block* grow() {
    auto* chunk = static_cast<Block*>(::operator new(sizeof(Block) * kChunk));
    chunks_.push_back(chunk);
    for (std::size_t i = 0; i < kChunk; ++i) {
      chunk[i].next = free_;
      free_ = &chunk[i];
    }
    return free_;
  }

  Block* free_ = nullptr;
  std::vector<void*> chunks_;
};

}  // namespace ff::reactive
