#pragma once

#include <cstdint>

namespace ff::server {

// Where the game's dice and draws come from. The server uses the system's secure generator; rule
// tests give a fixed sequence.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform number in [0, bound), bound > 0.
  virtual std::uint32_t below(std::uint32_t bound) = 0;

  // A uniform number in [low, high].
  int between(int low, int high) {
    return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
  }
};

class SystemRandom final : public RandomSource {
 public:
  std::uint32_t below(std::uint32_t bound) override;
};

}  // namespace ff::server
