/*
 * Keeps one window placement in a small JSON file, and picks where the window opens from that
 * placement and the displays present. Reading the file yields a placement that the static chooser
 * fits to a display; the chooser touches no member state, so the caller passes the loaded value
 * on. While the window lives, changes go into a current value with a time stamp, and a flush
 * compares that value with the last one read or written before touching the disk. Times come in as
 * arguments, so the settling delay advances only when the caller asks.
 */
#include "engine/sdl/WindowMemory.hpp"

#include "engine/AtomicFile.hpp"
#include "engine/JsonValue.hpp"
#include "engine/Resources.hpp"
#include "log/Log.hpp"
#include "text/JsonString.hpp"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>

namespace ff::engine::sdl {
namespace {

// A whole number member that fits an int, or nothing.
std::optional<int> intMember(const JsonValue& root, std::string_view key) {
  const JsonValue* value = root.find(key);
  if (value == nullptr || value->kind() != JsonValue::Kind::Int) return std::nullopt;
  const std::int64_t n = value->asInt();
  // Half the int range, so that the sum of two accepted values, such as a position plus a width,
  // cannot overflow: 1073741823 twice is 2147483646.
  if (n < std::numeric_limits<int>::min() / 2 || n > std::numeric_limits<int>::max() / 2) return std::nullopt;
  return static_cast<int>(n);
}

// Length shared by two spans, 0 when they are apart. A window at 1900, 1280 long, on an area from
// 0 to 1920 gives min(3180, 1920) - 1900 = 20.
int overlap(int start, int length, int areaStart, int areaLength) {
  return std::max(0, std::min(start + length, areaStart + areaLength) - std::max(start, areaStart));
}

WindowPlacement centred(const DisplayArea& area, int index, int width, int height) {
  WindowPlacement p;
  p.display = area.name;
  p.displayIndex = index;
  // The size is cut to the area before the position is worked out from it, so the offsets below
  // are not negative on an area of at least 1 × 1. A width of 1280 on a 1920 area leaves 320 on
  // each side.
  p.width = std::max(1, std::min(width, area.width));
  p.height = std::max(1, std::min(height, area.height));
  p.x = area.x + (area.width - p.width) / 2;
  p.y = area.y + (area.height - p.height) / 2;
  return p;
}

}  // namespace

WindowMemory::WindowMemory(std::filesystem::path file) : file_(std::move(file)) {}

WindowMemory::~WindowMemory() { flush(); }

std::filesystem::path WindowMemory::defaultFile() {
  // Relative values are ignored, as the base directory rules ask.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
    return std::filesystem::path(config) / "farmfight" / "window.json";
  }
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return std::filesystem::path(home) / ".config" / "farmfight" / "window.json";
  }
  return {};
}

std::optional<WindowPlacement> WindowMemory::load() {
  if (file_.empty()) return std::nullopt;
  std::error_code missing;
  // The error_code overload does not throw; a check that fails counts as no file and is not
  // logged.
  if (!std::filesystem::exists(file_, missing)) return std::nullopt;
  const auto text = Resources::readFile(file_);
  if (!text) {
    log::errorf("cannot read the window's place {}: opening at the default place", file_.string());
    return std::nullopt;
  }
  JsonValue root;
  try {
    root = JsonValue::parse(*text);
  } catch (const JsonError& e) {
    log::errorf("the window's place {} is not JSON ({}): opening at the default place", file_.string(), e.what());
    return std::nullopt;
  }
  const JsonValue* display = root.find("display");
  const JsonValue* fullscreen = root.find("fullscreen");
  const auto index = intMember(root, "displayIndex");
  const auto x = intMember(root, "x");
  const auto y = intMember(root, "y");
  const auto width = intMember(root, "width");
  const auto height = intMember(root, "height");
  // One missing or mistyped member rejects the whole file. Only the size has a lower bound: x and
  // y may be negative, as on a display left of the primary.
  if (display == nullptr || display->kind() != JsonValue::Kind::String || fullscreen == nullptr ||
      fullscreen->kind() != JsonValue::Kind::Bool || !index || !x || !y || !width || !height ||
      *width < kSmallest || *height < kSmallest) {
    log::errorf("the window's place {} makes no sense: opening at the default place", file_.string());
    return std::nullopt;
  }
  // Noted as written, so a flush of the same placement leaves the file alone.
  written_ = WindowPlacement{display->asString(), *index, *x, *y, *width, *height, fullscreen->asBool()};
  return written_;
}

WindowPlacement WindowMemory::choose(const std::optional<WindowPlacement>& saved,
                                     const std::vector<DisplayArea>& displays) {
  if (displays.empty()) {
    // No display to ask (it will not open anyway): the default size, wherever SDL puts it.
    WindowPlacement p;
    p.width = kDefaultWidth;
    p.height = kDefaultHeight;
    return p;
  }
  std::optional<int> found;
  if (saved) {
    for (int i = 0; i < static_cast<int>(displays.size()); ++i) {
      if (displays[static_cast<std::size_t>(i)].name != saved->display) continue;
      // Of two displays with one name, the one at the same number.
      if (!found || i == saved->displayIndex) found = i;
    }
  }
  if (!found) return centred(displays.front(), 0, kDefaultWidth, kDefaultHeight);
  const DisplayArea& area = displays[static_cast<std::size_t>(*found)];
  // Starts centred with the saved size cut to the area; the saved position replaces the centred
  // one only if it passes the test below.
  WindowPlacement p = centred(area, *found, saved->width, saved->height);
  p.fullscreen = saved->fullscreen;
  // Both axes must pass. The grip shrinks to the window's own size when that is under kGrip,
  // otherwise a tiny window could never qualify.
  if (overlap(saved->x, p.width, area.x, area.width) >= std::min(kGrip, p.width) &&
      overlap(saved->y, p.height, area.y, area.height) >= std::min(kGrip, p.height)) {
    p.x = saved->x;
    // Never above the display's top edge, where a title bar could not be grabbed.
    p.y = std::max(saved->y, area.y);
  }
  return p;
}

void WindowMemory::remember(const WindowPlacement& placement, Clock::time_point now) {
  // An unchanged placement must not restart the delay, or repeated reports of a resting window
  // would put the write off forever.
  if (current_ == placement) return;
  current_ = placement;
  changedAt_ = now;
}

std::optional<double> WindowMemory::secondsUntilWrite(Clock::time_point now) const {
  if (!changedAt_ || file_.empty()) return std::nullopt;
  // Zero or negative once the write is due.
  return std::chrono::duration<double>(*changedAt_ + kSettle - now).count();
}

void WindowMemory::writeIfSettled(Clock::time_point now) {
  if (changedAt_ && now - *changedAt_ >= kSettle) flush();
}

bool WindowMemory::flush() {
  if (!changedAt_ || !current_) return true;
  // Cleared before the write, so a failed one is not repeated on each call; the next attempt
  // follows the next different placement.
  changedAt_.reset();
  // A window moved and put back within the delay ends here without a write.
  if (file_.empty() || written_ == current_) return true;
  if (!write(*current_)) return false;
  written_ = current_;
  return true;
}

bool WindowMemory::write(const WindowPlacement& p) {
  std::string json = R"({"display":)";
  text::appendJsonString(json, p.display);
  // The member names and kinds must match what load() demands; fullscreen is a bare true or false,
  // since a quoted one would be rejected there.
  json += fmt::format(R"(,"displayIndex":{},"x":{},"y":{},"width":{},"height":{},"fullscreen":{}}})", p.displayIndex,
                      p.x, p.y, p.width, p.height, p.fullscreen ? "true" : "false");
  json += '\n';
  std::string error;
  if (!AtomicFile::write(file_, json, error)) {
    log::errorf("cannot keep the window's place in {}: {}", file_.string(), error);
    return false;
  }
  return true;
}

}  // namespace ff::engine::sdl
