#pragma once

#include <ctime>
#include <filesystem>

namespace ff::engine {

// Where the screenshot key puts its pictures and what it calls them.
class ScreenshotFiles {
 public:
  // $XDG_PICTURES_DIR when it is an absolute path, else $HOME/Pictures; empty when neither is.
  static std::filesystem::path folder();
  // "farmfight-2024-05-01_14-03-09.png" (local time) in `folder`; "-2", "-3", … before the
  // extension when that name is taken already.
  static std::filesystem::path nextFile(const std::filesystem::path& folder, std::time_t when);
};

}  // namespace ff::engine
