#pragma once

#include "engine/JsonValue.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace ff::engine {

// Finds the game's files by resource path without extension: "Sprites/x" is
// assets/Sprites/x.svg (or .png), "sound/x" is assets/sound/x.wav, "JsonFiles/x" and
// "Prefabs/x" are .json files. A path that is absolute or climbs out of the assets folder
// ("..") is refused, whatever wrote it. A missing picture or sound is one warning per path and
// then just absent (the renderer draws a labelled placeholder).
class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  std::optional<std::filesystem::path> spriteFile(std::string_view path);
  // Pictures whose sprite path starts with `prefix` + "/" live in `folder` instead, named by the
  // rest of the path with any picture extension (the downloaded-picture cache: "Remote/<hash>").
  void mountPictures(std::string prefix, std::filesystem::path folder);
  std::optional<std::filesystem::path> soundFile(std::string_view path);
  // The text of "JsonFiles/x" (or any other resource path with the given extension).
  std::optional<std::string> loadText(std::string_view path, std::string_view extension = ".json");
  // A template ("Prefabs/x"), parsed once and kept. Throws LayoutError when missing or broken.
  std::shared_ptr<const JsonValue> loadTemplate(std::string_view path);

  // A relative path of plain steps: no root, no "..", no backslash, no empty step.
  static bool isSafe(std::string_view path);
  // Reads a whole file; nothing when it cannot be read.
  static std::optional<std::string> readFile(const std::filesystem::path& file);

 private:
  std::optional<std::filesystem::path> firstExisting(std::string_view path,
                                                     std::initializer_list<std::string_view> extensions,
                                                     std::string_view what);

  std::filesystem::path root_;
  std::map<std::string, std::filesystem::path, std::less<>> pictureFolders_;
  std::set<std::string, std::less<>> warned_;
  std::map<std::string, std::shared_ptr<const JsonValue>, std::less<>> templates_;
};

}  // namespace ff::engine
