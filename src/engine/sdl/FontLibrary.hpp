#pragma once

#include "engine/sdl/SdlHandles.hpp"

#include <filesystem>
#include <map>
#include <optional>

namespace ff::engine::sdl {

// The game's font, opened once per pixel size. The file is the one a setting names, or DejaVu
// Sans wherever the system keeps it. A font that cannot be found or opened is reported once and
// texts are then not drawn; it never stops the game.
class FontLibrary {
 public:
  explicit FontLibrary(std::filesystem::path file);

  // DejaVu Sans in the usual system font folders (XDG data folders first).
  static std::optional<std::filesystem::path> findSystemFont();

  // Null when the font cannot be used.
  TTF_Font* font(int pixelSize);
  const std::filesystem::path& file() const { return file_; }

  static constexpr int kSmallestSize = 4;
  static constexpr int kLargestSize = 400;

 private:
  std::filesystem::path file_;
  std::map<int, FontPtr> fonts_;
  bool broken_ = false;
};

}  // namespace ff::engine::sdl
