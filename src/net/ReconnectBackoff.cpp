/*
 * Computes randomised reconnect waits from a step that doubles with each call.
 */
#include "net/ReconnectBackoff.hpp"

#include <algorithm>

namespace ff {

ReconnectBackoff::ReconnectBackoff(std::function<double()> random) : random_(std::move(random)) {}

double ReconnectBackoff::next() {
  const double wait = step_ * (0.5 + 0.5 * random_());
  // After 32 comes 60, not 64.
  step_ = std::min(step_ * 2, kLongestStepSeconds);
  return wait;
}

}  // namespace ff
