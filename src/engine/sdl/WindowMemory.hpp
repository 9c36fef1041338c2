#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ff::engine::sdl {

// Where the window is: on which display (SDL's name and number of it), the position of its frame
// and the size of its picture in screen coordinates while not fullscreen, and whether it is
// fullscreen.
struct WindowPlacement {
  std::string display;
  int displayIndex = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

// A display as the placement sees it: its name and its usable area in screen coordinates.
struct DisplayArea {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The window's place kept across runs in a small file of its own ($XDG_CONFIG_HOME/farmfight/
// window.json), apart from the game's preferences, which a sign-in clears. A placement is
// remembered when the window moves, resizes or changes fullscreen, and written (atomically) once
// it has settled for kSettle, so dragging the window writes once and not every frame, and at
// exit. A file that cannot be read or makes no sense is reported and the window opens at the
// default place.
class WindowMemory {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr int kSmallest = 160;  // a saved size below this is not a window anyone made
  static constexpr int kGrip = 64;       // this much of a window must lie on its display to be reached
  static constexpr std::chrono::milliseconds kSettle{500};

  // An empty path remembers nothing.
  explicit WindowMemory(std::filesystem::path file);
  ~WindowMemory();
  WindowMemory(const WindowMemory&) = delete;
  WindowMemory& operator=(const WindowMemory&) = delete;

  // $XDG_CONFIG_HOME/farmfight/window.json, else $HOME/.config/farmfight/window.json; empty
  // when neither is set to an absolute path.
  static std::filesystem::path defaultFile();

  const std::filesystem::path& file() const { return file_; }
  // The placement in the file, if there is a sensible one (then it counts as written).
  std::optional<WindowPlacement> load();

  // Where to open the window on `displays` (the first is the primary): the saved placement on
  // its display while that display exists, its size kept within the display and its position
  // kept while enough of it stays on the display, its top edge on it (else centred there).
  // Without a saved placement, or when its display is gone, centred on the primary display at the
  // default size.
  static WindowPlacement choose(const std::optional<WindowPlacement>& saved, const std::vector<DisplayArea>& displays);

  // The window's placement now; written when it has not changed for kSettle.
  void remember(const WindowPlacement& placement, Clock::time_point now = Clock::now());
  const std::optional<WindowPlacement>& current() const { return current_; }
  // Seconds until a remembered change is due to be written; nothing when none waits.
  std::optional<double> secondsUntilWrite(Clock::time_point now = Clock::now()) const;
  void writeIfSettled(Clock::time_point now = Clock::now());
  // Writes a change that waits, at once. False when the write failed (it was logged).
  bool flush();

 private:
  bool write(const WindowPlacement& placement);

  std::filesystem::path file_;
  std::optional<WindowPlacement> current_;
  std::optional<WindowPlacement> written_;
  std::optional<Clock::time_point> changedAt_;
};

}  // namespace ff::engine::sdl
