#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace ff::screens {

// A plot's remaining growth time as the bubble shows it: whole hours and the minutes of the last
// hour, two digits each ("01h02m" for 3 725 s). A crop a day or more away shows all its hours
// (90 000 s is "25h00m"), never hours of the last day alone, which would read as nearly ripe.
inline std::string growthTimeText(int remainingSeconds) {
  const int seconds = std::max(0, remainingSeconds);
  return fmt::format("{:02}h{:02}m", seconds / 3600, seconds / 60 % 60);
}

}  // namespace ff::screens
