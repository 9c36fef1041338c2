/*
 * Picks the assets folder by testing the installed place first and the source tree second; the
 * first with a "layouts" directory wins. An empty path stands for failure throughout.
 */
#include "app/AssetsFolder.hpp"

#include <system_error>

namespace ff {
namespace {

bool holdsLayouts(const std::filesystem::path& folder) {
  std::error_code error;
  // The error_code overload turns an unreadable path into false instead of an exception.
  return !folder.empty() && std::filesystem::is_directory(folder / "layouts", error);
}

std::filesystem::path runningProgram() {
  std::error_code error;
  // Linux keeps a link to the running executable here, so the result does not depend on the
  // working directory.
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace

std::filesystem::path AssetsFolder::find(const std::filesystem::path& executable,
                                         const std::filesystem::path& installedRelative,
                                         const std::filesystem::path& sourceTree) {
  if (!executable.empty()) {
    // Folds the ".." by text alone, without following links.
    auto installed = (executable.parent_path() / installedRelative).lexically_normal();
    if (holdsLayouts(installed)) return installed;
  }
  if (holdsLayouts(sourceTree)) return sourceTree;
  return {};
}

std::filesystem::path AssetsFolder::installedPlace() {
  const auto program = runningProgram();
  if (program.empty()) return {};
  return (program.parent_path() / FF_INSTALLED_ASSETS).lexically_normal();
}

std::filesystem::path AssetsFolder::sourcePlace() { return FF_ASSETS_DIR; }

std::filesystem::path AssetsFolder::forThisProgram() {
  return find(runningProgram(), FF_INSTALLED_ASSETS, FF_ASSETS_DIR);
}

}  // namespace ff
