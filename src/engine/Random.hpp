#pragma once

#include <cstdint>
#include <random>

namespace ff::engine {

// The one uniform random source of the client, seedable (--seed) so tests repeat exactly.
class Random {
 public:
  explicit Random(std::uint64_t seed) : seed_(seed), engine_(seed) {}

  std::uint64_t seed() const { return seed_; }
  void reseed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
  }
  // A real in [0, 1).
  float value() { return std::uniform_real_distribution<float>(0, 1)(engine_); }
  // A real in [min, max].
  float range(float min, float max) {
    return min >= max ? min : std::uniform_real_distribution<float>(min, max)(engine_);
  }
  // A whole number in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive) {
    return min >= maxExclusive ? min : std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
  }

 private:
  std::uint64_t seed_;
  std::mt19937_64 engine_;
};

}  // namespace ff::engine
