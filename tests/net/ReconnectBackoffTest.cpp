#include "net/ReconnectBackoff.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ff {
namespace {

// The waits double from the first step to the longest and stay there; the random draw takes off
// up to half of each step; a success starts again from the first step.
TEST(ReconnectBackoffTest, WaitsDoubleUpToAMinuteLessUpToHalfAtRandom) {
  struct Case {
    double random;
    std::vector<double> waits;
  };
  const Case cases[] = {
      {0.0, {0.5, 1, 2, 4, 8, 16, 30, 30, 30}},
      {0.5, {0.75, 1.5, 3, 6, 12, 24, 45, 45, 45}},
      {0.999, {0.9995, 1.999, 3.998, 7.996, 15.992, 31.984, 59.97, 59.97, 59.97}},
  };
  for (const auto& c : cases) {
    ReconnectBackoff backoff([&] { return c.random; });
    for (double expected : c.waits) EXPECT_NEAR(backoff.next(), expected, 1e-9) << "random " << c.random;
    backoff.reset();
    EXPECT_NEAR(backoff.next(), c.waits.front(), 1e-9) << "after a success, random " << c.random;
  }
}

}  // namespace
}  // namespace ff
