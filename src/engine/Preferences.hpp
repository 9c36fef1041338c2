#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace ff::engine {

// The key-value preference store: text, real (32-bit float) and whole-number (32-bit int) values
// that persist across runs in one JSON file (mode 0600: it holds the access token). Text is
// stored as a JSON string, a real always with a "." or an exponent ("1.0") and a whole number
// without, so each value reads back with its type. A typed read of a missing key, or of a key
// holding another type, gives the fallback.
//
// The file is rewritten atomically (a temporary file in the same folder, fsync, rename, fsync of
// the folder) only when something changed: by the frame loop at the end of a frame, and at exit.
// A write that fails is logged and the values stay in memory; it is tried again after the next
// change and at exit. Temporaries left by a write that never finished (the program killed
// midway) are removed when the store opens. A file that cannot be parsed is moved aside as "prefs.json.corrupt-<UTC
// time>" with an error line, and the store starts empty.
enum class SecretValues { Masked, Shown };

class Preferences {
 public:
  using Value = std::variant<std::string, float, int>;

  // A store kept in memory only.
  Preferences() = default;
  explicit Preferences(std::filesystem::path file);
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  ~Preferences();

  // $XDG_CONFIG_HOME/farmfight/prefs.json, else $HOME/.config/farmfight/prefs.json; nothing when
  // neither is set to an absolute path.
  static std::optional<std::filesystem::path> defaultFile();

  bool has(std::string_view key) const;
  std::string getString(std::string_view key, std::string fallback = {}) const;
  float getFloat(std::string_view key, float fallback = 0) const;
  int getInt(std::string_view key, int fallback = 0) const;
  void setString(std::string_view key, std::string value);
  // A value that is not finite has no JSON form: it is refused with an error line.
  void setFloat(std::string_view key, float value);
  void setInt(std::string_view key, int value);
  void deleteKey(std::string_view key);
  void deleteAll();

  const std::map<std::string, Value, std::less<>>& values() const { return values_; }
  // The store as one JSON object, keys in order. Masked: keys marked secret show "***" unless
  // empty, so a transcript or a log never carries them.
  std::string toJson(SecretValues secrets = SecretValues::Masked) const;
  // Keys whose values toJson() never shows (the tokens).
  void markSecret(std::string key) { secrets_.insert(std::move(key)); }

  const std::optional<std::filesystem::path>& file() const { return file_; }
  // Changed since the last successful write.
  bool changed() const { return generation_ != savedGeneration_; }
  // The frame loop's end-of-frame write: only when changed, and not again for a change that
  // already failed to write.
  void flushIfChanged();
  // Writes now when changed (the exit path); true when the file holds every value.
  bool save();

 private:
  void set(std::string_view key, Value value);
  void removeStaleTemporaries();
  void load();
  bool write();
  void moveAside(std::string_view reason);

  std::optional<std::filesystem::path> file_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> secrets_;
  std::uint64_t generation_ = 0;
  std::uint64_t savedGeneration_ = 0;
  std::uint64_t failedGeneration_ = 0;
};

}  // namespace ff::engine
