/*
 * Keeps typed preferences in a map and mirrors them to one JSON file. Opening a store with a file
 * clears old temporaries and then loads; the setters change only the map and raise generation_.
 * Saving compares that counter with the one of the last successful write, so an unchanged store
 * never touches the disk. Content that load() rejects is moved aside whole rather than partly
 * used.
 */
#include "engine/Preferences.hpp"

#include "log/Log.hpp"
#include "engine/AtomicFile.hpp"
#include "engine/JsonValue.hpp"
#include "engine/Resources.hpp"
#include "text/FloatText.hpp"
#include "text/JsonString.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ff::engine {
namespace {

// Reads errno, so it must run before another library call can overwrite it.
std::string errnoText() { return std::strerror(errno); }

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
  return buffer;
}

// mkstemp's temporaries of `file`: its name, ".tmp-" and six letters or digits.
bool isTemporaryOf(const std::filesystem::path& candidate, const std::filesystem::path& file) {
  const std::string name = candidate.filename().string();
  const std::string prefix = file.filename().string() + ".tmp-";
  // For "prefs.json" the prefix has 15 characters, so only names of 21 pass. Checking the size
  // first also means the loop below sees exactly the six random characters.
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

}  // namespace

// Both calls dereference file_, so they belong to this constructor alone; a memory-only store
// skips them.
Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  removeStaleTemporaries();
  load();
}

// Last chance to write, including a change whose earlier write failed, because save() does not
// look at failedGeneration_.
Preferences::~Preferences() { save(); }

std::optional<std::filesystem::path> Preferences::defaultFile() {
  // Relative values are ignored, as the base directory rules ask.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
    return std::filesystem::path(config) / "farmfight" / "prefs.json";
  }
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return std::filesystem::path(home) / ".config" / "farmfight" / "prefs.json";
  }
  return std::nullopt;
}

// The map's std::less<> comparator allows lookup by string_view without building a string.
bool Preferences::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string Preferences::getString(std::string_view key, std::string fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* text = std::get_if<std::string>(&it->second);
  // A number stored under the key is not converted to text; the fallback is returned instead.
  return text ? *text : std::move(fallback);
}

float Preferences::getFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* number = std::get_if<float>(&it->second);
  return number ? *number : fallback;
}

int Preferences::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* number = std::get_if<int>(&it->second);
  return number ? *number : fallback;
}

// Every setter ends here, so this is where a new or changed value is counted.
void Preferences::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Variants compare their type as well as their value, so the whole number 1 replacing the real
    // 1.0 still counts as a change. Setting an equal value leaves the generation alone and causes
    // no write.
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  ++generation_;
}

void Preferences::setString(std::string_view key, std::string value) { set(key, std::move(value)); }

void Preferences::setFloat(std::string_view key, float value) {
  // Besides having no JSON form, a NaN never equals itself, so set() would count a change on every
  // call.
  if (!std::isfinite(value)) {
    log::errorf("preference {}: refused a value that is not a finite number", key);
    return;
  }
  set(key, value);
}

void Preferences::setInt(std::string_view key, int value) { set(key, value); }

void Preferences::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  ++generation_;
}

void Preferences::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  ++generation_;
}

// Serves both the file and masked output; the map's sorted order makes equal stores give equal
// text.
std::string Preferences::toJson(SecretValues secrets) const {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : values_) {
    if (!first) out += ',';
    first = false;
    text::appendJsonString(out, key);
    out += ':';
    if (const auto* text = std::get_if<std::string>(&value)) {
      const bool mask = secrets == SecretValues::Masked && secrets_.contains(key) && !text->empty();
      text::appendJsonString(out, mask ? "***" : *text);
    } else if (const auto* real = std::get_if<float>(&value)) {
      // The point keeps a whole real such as 1.0 from being read back by load() as an int.
      text::appendFloatText(out, *real, text::WholeForm::WithPoint);
    } else {
      out += std::to_string(std::get<int>(value));
    }
  }
  out += '}';
  return out;
}

// Leaves generation_ untouched, so loaded values do not count as a change. A file that does not
// exist is normal and gives an empty store without a log line.
void Preferences::load() {
  std::error_code error;
  if (!std::filesystem::exists(*file_, error)) return;
  auto text = Resources::readFile(*file_);
  if (!text) {
    log::errorf("cannot read the preferences {}: {}", file_->string(), errnoText());
    return;
  }
  JsonValue root;
  try {
    root = JsonValue::parse(*text);
  } catch (const JsonError& e) {
    moveAside(e.what());
    return;
  }
  if (root.kind() != JsonValue::Kind::Object) {
    moveAside("not a JSON object");
    return;
  }
  // Filled separately and moved into values_ only at the end, so a bad entry halfway through
  // leaves no partial set behind.
  std::map<std::string, Value, std::less<>> loaded;
  for (const auto& [key, value] : root.asObject()) {
    switch (value.kind()) {
      case JsonValue::Kind::String: loaded[key] = value.asString(); break;
      case JsonValue::Kind::Float: loaded[key] = static_cast<float>(value.asNumber()); break;
      case JsonValue::Kind::Int:
        // The check must come before the cast to int. For example, 3000000000 is above the 32-bit
        // limit of 2147483647, so the whole file is moved aside rather than the value being cut
        // down.
        if (value.asInt() < std::numeric_limits<int>::min() || value.asInt() > std::numeric_limits<int>::max()) {
          moveAside(fmt::format("the whole number of \"{}\" is out of range", key));
          return;
        }
        loaded[key] = static_cast<int>(value.asInt());
        break;
      default:
        moveAside(fmt::format("\"{}\" holds {}", key, JsonValue::kindName(value.kind())));
        return;
    }
  }
  values_ = std::move(loaded);
}

void Preferences::removeStaleTemporaries() {
  // A bare file name has an empty parent path, which means the current folder.
  const std::filesystem::path folder = file_->parent_path().empty() ? "." : file_->parent_path();
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  // The folder may not exist yet, for instance on a first run; then there is nothing to remove.
  if (error) return;
  for (const auto& entry : entries) {
    if (!isTemporaryOf(entry.path(), *file_)) continue;
    // A writer holds a lock on its temporary until the rename, so a lock that can be taken belongs
    // to a write that died (kill -9, power loss). Its copy may hold the tokens of a sign-in that
    // has since ended, so it goes.
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // LOCK_NB makes the attempt fail at once when a live writer holds the lock, so opening the
    // store never waits and that writer's temporary stays.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(entry.path().c_str()) == 0) {
      log::debugf("removed the stale temporary preferences {}", entry.path().string());
    }
    ::close(fd);
  }
}

void Preferences::moveAside(std::string_view reason) {
  std::filesystem::path aside = *file_;
  aside += ".corrupt-" + utcStamp();
  std::error_code error;
  // The stamp has a resolution of one second, so a second corrupt file within it gets "-1", then
  // "-2" and so on. The limit on n keeps the loop finite.
  for (int n = 1; std::filesystem::exists(aside, error) && n < 1000; ++n) {
    aside = *file_;
    aside += fmt::format(".corrupt-{}-{}", utcStamp(), n);
  }
  // The error_code form does not throw, so a failed rename is only logged and the store still
  // opens, empty.
  std::filesystem::rename(*file_, aside, error);
  if (error) {
    log::errorf("the preferences {} are corrupt ({}) and could not be moved aside: {}; starting empty",
                file_->string(), reason, error.message());
  } else {
    log::errorf("the preferences {} are corrupt ({}); moved to {} and starting empty",
                file_->string(), reason, aside.string());
  }
}

void Preferences::flushIfChanged() {
  // If generation 5 fails to write, later frames skip it and do not log the same error each time;
  // the next change makes it 6 and the write is tried again.
  if (!changed() || generation_ == failedGeneration_) return;
  save();
}

bool Preferences::save() {
  if (!changed()) return true;
  // A memory-only store with changes reports false, since no file holds them.
  if (!file_) return false;
  if (write()) {
    // Recorded only after a successful write, so a failure keeps changed() true.
    savedGeneration_ = generation_;
    return true;
  }
  failedGeneration_ = generation_;
  return false;
}

bool Preferences::write() {
  // The file needs the real values: masked output would replace the stored tokens with "***".
  std::string json = toJson(SecretValues::Shown);
  json += '\n';
  // The tokens are secrets: the file is private to the user (AtomicFile writes it with mode 0600).
  std::string error;
  if (!AtomicFile::write(*file_, json, error)) {
    log::errorf("cannot write the preferences {}: {}; keeping them in memory", file_->string(), error);
    return false;
  }
  return true;
}

}  // namespace ff::engine
