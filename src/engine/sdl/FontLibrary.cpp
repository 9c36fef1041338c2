/*
 * Settles on a font file at construction and opens it lazily, keeping one handle per pixel size.
 * One failure, in the search or in opening, sets a flag that makes all later requests return null
 * without another log line.
 */
#include "engine/sdl/FontLibrary.hpp"

#include "log/Log.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace ff::engine::sdl {

// A path given by the caller is not checked here; a bad one shows up at the first call of font().
FontLibrary::FontLibrary(std::filesystem::path file) : file_(std::move(file)) {
  if (file_.empty()) {
    if (auto found = findSystemFont()) {
      file_ = *found;
    } else {
      log::error("DejaVu Sans was not found (Debian package fonts-dejavu-core): texts are not drawn");
      broken_ = true;
    }
  }
}

std::optional<std::filesystem::path> FontLibrary::findSystemFont() {
  std::vector<std::filesystem::path> folders;
  if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) folders.emplace_back(home);
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= list.size();) {
    // The end of the list counts as a colon, so the last folder is taken too; empty pieces, as in
    // "a::b", are skipped.
    const std::size_t colon = std::min(list.find(':', start), list.size());
    if (colon > start) folders.emplace_back(list.substr(start, colon - start));
    start = colon + 1;
  }
  for (const auto& folder : folders) {
    for (const char* leaf : {"fonts/truetype/dejavu/DejaVuSans.ttf", "fonts/dejavu/DejaVuSans.ttf",
                             "fonts/TTF/DejaVuSans.ttf"}) {
      std::error_code error;
      const auto file = folder / leaf;
      // The error code keeps an unreadable folder from throwing; it just counts as having no font.
      if (std::filesystem::is_regular_file(file, error)) return file;
    }
  }
  return std::nullopt;
}

TTF_Font* FontLibrary::font(int pixelSize) {
  if (broken_) return nullptr;
  // Clamped before the lookup, so sizes 500 and 1000 share the entry for 400.
  pixelSize = std::clamp(pixelSize, kSmallestSize, kLargestSize);
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second.get();
  FontPtr font(TTF_OpenFont(file_.string().c_str(), pixelSize));
  if (!font) {
    log::errorf("cannot open the font {}: {}; texts are not drawn", file_.string(), TTF_GetError());
    broken_ = true;
    return nullptr;
  }
  // Taken before the move empties the local handle. The map keeps ownership, so callers must not
  // close the font or use it after the library is gone.
  TTF_Font* raw = font.get();
  fonts_.emplace(pixelSize, std::move(font));
  return raw;
}

}  // namespace ff::engine::sdl
