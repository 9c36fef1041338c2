#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ff::engine {

// Replaces a small file as a whole: the text goes into a temporary in the same folder (named
// "<file>.tmp-XXXXXX", mode 0600, locked for as long as it has that name), is synced, and is
// renamed over the file, and the folder is synced so the rename lasts. A reader sees the old
// file or the new one, never half of either; a temporary that can be locked later was left by a
// write that died. The folder is made when missing.
class AtomicFile {
 public:
  // False with `error` set when the text could not be put in place (the old file is untouched).
  static bool write(const std::filesystem::path& file, std::string_view text, std::string& error);
};

}  // namespace ff::engine
