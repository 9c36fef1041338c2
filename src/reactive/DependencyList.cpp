/*
 * Moves a full list to a heap block with twice the capacity.
 */
#include "reactive/DependencyList.hpp"

#include <algorithm>
#include <new>

namespace ff::reactive {

DependencyList::~DependencyList() {
  if (data_ != inline_) ::operator delete(data_);
}

void DependencyList::grow() {
  const std::uint32_t capacity = capacity_ * 2;
  auto* data = static_cast<Dependency*>(::operator new(sizeof(Dependency) * (capacity + 1)));
  // The + 1 takes the end marker along: 4 entries copy 5 into room for 9.
  std::copy(data_, data_ + size_ + 1, data);
  if (data_ != inline_) ::operator delete(data_);
  data_ = data;
  capacity_ = capacity;
}

}  // namespace ff::reactive
