#pragma once

#include "rules/RandomSource.hpp"

#include <cstdint>
#include <vector>

namespace ff::server::test {

// Gives the listed numbers in turn (each taken modulo the bound asked for), then repeats them.
class FixedRandom final : public RandomSource {
 public:
  explicit FixedRandom(std::vector<std::uint32_t> values) : values_(std::move(values)) {}
  std::uint32_t below(std::uint32_t bound) override { return values_[next_++ % values_.size()] % bound; }

 private:
  std::vector<std::uint32_t> values_;
  std::size_t next_ = 0;
};

}  // namespace ff::server::test
