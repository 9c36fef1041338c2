#pragma once

#include <functional>

namespace ff {

// The waits between failed attempts to connect the push channel: a step of 1 second that doubles
// after every failure up to 60 seconds, each wait drawn between half its step and the whole step,
// so that the clients a broker restart dropped together do not all come back in the same instant.
class ReconnectBackoff {
 public:
  static constexpr double kFirstStepSeconds = 1;
  static constexpr double kLongestStepSeconds = 60;

  // `random`: a uniform number in [0, 1).
  explicit ReconnectBackoff(std::function<double()> random);

  // The wait before the next attempt, after one more failure.
  double next();
  // After a successful connect: the next failure waits the first step again.
  void reset() { step_ = kFirstStepSeconds; }

 private:
  std::function<double()> random_;
  double step_ = kFirstStepSeconds;
};

}  // namespace ff
