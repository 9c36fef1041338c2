/*
 * Chooses the pictures folder from the environment and builds a time-stamped file name in it,
 * without creating anything on disk.
 */
#include "engine/ScreenshotFiles.hpp"

#include <cstdlib>
#include <fmt/format.h>

namespace ff::engine {

std::filesystem::path ScreenshotFiles::folder() {
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && pictures[0] == '/') return pictures;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::filesystem::path(home) / "Pictures";
  return {};
}

std::filesystem::path ScreenshotFiles::nextFile(const std::filesystem::path& folder, std::time_t when) {
  std::tm parts{};
  localtime_r(&when, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &parts);
  std::filesystem::path file = folder / fmt::format("farmfight-{}.png", stamp);
  std::error_code error;
  // An error from exists() counts as "not there" and ends the loop instead of throwing; the limit
  // on n bounds the search.
  for (int n = 2; std::filesystem::exists(file, error) && n < 1000; ++n) {
    file = folder / fmt::format("farmfight-{}-{}.png", stamp, n);
  }
  return file;
}

}  // namespace ff::engine
