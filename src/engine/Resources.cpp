/*
 * Turns resource paths into files below a root folder and reads their contents. A path must pass
 * isSafe before it is joined to a folder. Sprites and sounds come back as file paths, text and
 * templates as content. A missing picture, sound or text gives an empty result, while a missing
 * template throws. Parsed templates and the paths already warned about stay in memory as long as
 * the object does.
 */
#include "engine/Resources.hpp"

#include "log/Log.hpp"
#include "engine/LayoutError.hpp"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace ff::engine {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

bool Resources::isSafe(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "a/" the second round starts
  // at 2, finds an empty step and refuses the path.
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const std::string_view step =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (step.empty() || step == "." || step == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::string> Resources::readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets only the fail bit of `text`, not of `in`, so it comes back as an empty
  // string rather than as nothing.
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::filesystem::path> Resources::firstExisting(
    std::string_view path, std::initializer_list<std::string_view> extensions, std::string_view what) {
  if (isSafe(path)) {
    for (std::string_view extension : extensions) {
      // The extension is appended, not replaced, so "a.b" becomes "a.b.svg".
      std::filesystem::path file = root_ / (std::string(path) + std::string(extension));
      std::error_code error;
      if (std::filesystem::is_regular_file(file, error)) return file;
    }
  }
  // An unsafe path ends up here too and gets the same single warning.
  if (!warned_.contains(path)) {
    warned_.emplace(path);
    log::warnf("{} \"{}\" not found below {}", what, path, root_.string());
  }
  return std::nullopt;
}

void Resources::mountPictures(std::string prefix, std::filesystem::path folder) {
  pictureFolders_[std::move(prefix)] = std::move(folder);
}

std::optional<std::filesystem::path> Resources::spriteFile(std::string_view path) {
  const auto slash = path.find('/');
  if (slash != std::string_view::npos && isSafe(path)) {
    // The first step selects the mount: "Remote/ab" looks up "Remote" and then tries ab.png,
    // ab.jpg and so on in its folder. A mounted prefix does not fall back to the root folder.
    auto mounted = pictureFolders_.find(path.substr(0, slash));
    if (mounted != pictureFolders_.end()) {
      // A picture not downloaded (yet) is no fault: it is drawn once it is there.
      const std::string name(path.substr(slash + 1));
      for (std::string_view extension : {".png", ".jpg", ".gif", ".webp", ".svg"}) {
        std::filesystem::path file = mounted->second / (name + std::string(extension));
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return file;
      }
      return std::nullopt;
    }
  }
  return firstExisting(path, {".svg", ".png"}, "sprite");
}

std::optional<std::filesystem::path> Resources::soundFile(std::string_view path) {
  return firstExisting(path, {".wav"}, "sound");
}

std::optional<std::string> Resources::loadText(std::string_view path, std::string_view extension) {
  if (!isSafe(path)) {
    log::errorf("refused resource path \"{}\"", path);
    return std::nullopt;
  }
  return readFile(root_ / (std::string(path) + std::string(extension)));
}

std::shared_ptr<const JsonValue> Resources::loadTemplate(std::string_view path) {
  // Only paths that passed isSafe and parsed are ever stored, so a hit needs no further check.
  // Failures are not kept, and the next call reads the file again.
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  if (!isSafe(path)) throw LayoutError(fmt::format("template path \"{}\" is not a plain relative path", path));
  const std::filesystem::path file = root_ / (std::string(path) + ".json");
  auto text = readFile(file);
  if (!text) throw LayoutError(fmt::format("{}: template not found", file.string()));
  try {
    auto parsed = std::make_shared<const JsonValue>(JsonValue::parse(*text));
    templates_.emplace(std::string(path), parsed);
    return parsed;
  } catch (const JsonError& e) {
    throw LayoutError(fmt::format("{}: {}", file.string(), e.what()));
  }
}

}  // namespace ff::engine
