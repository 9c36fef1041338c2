#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace ff::engine {
class Engine;
class GameObject;
}

namespace ff::automation {

// The line-based automation driver: one command a line, exactly one JSON answer line each
// ({"ok":true,...} or {"ok":false,"error":"..."}) on the answer stream; log lines go to standard
// error. Frames run only inside commands that need them: tap, type, select, slide and key run
// one frame after their input so its effects are applied; frames, wait and until run as many as they
// say. Blank lines and lines starting with "#" are skipped without an answer. The commands are
// listed in docs/driver.md.
class Driver {
 public:
  explicit Driver(engine::Engine& engine);

  // Runs one command and returns its answer (without the newline).
  std::string execute(std::string_view line);
  bool quitRequested() const { return quit_; }

  // Reads commands until quit or the end of the input; the exit status (0).
  int run(std::istream& in, std::ostream& out);
  // The same for a script file, or standard input for "-". Status 2 when the file cannot be read.
  int runSource(const std::string& source, std::ostream& out);

 private:
  using Words = std::vector<std::string>;
  std::string scene();
  std::string dump(const Words& words);
  // The paths of the objects a player could tap now (TapTargets).
  std::string controls();
  std::string tap(const Words& words);
  std::string type(const Words& words);
  std::string select(const Words& words);
  std::string slide(const Words& words);
  std::string frames(const Words& words);
  std::string wait(const Words& words);
  std::string until(const Words& words);
  std::string prefs();
  std::string resume();
  // Through the engine's drawing backend (the SDL platform, windowed or headless).
  std::string screenshot(const Words& words);
  // Through the engine's input backend (the SDL platform), then one frame.
  std::string key(const Words& words);
  // The object at `path` if it is there and visible; otherwise null with `error` set to the answer.
  engine::GameObject* visibleTarget(const std::string& path, std::string& error);

  engine::Engine& engine_;
  bool quit_ = false;
};

}  // namespace ff::automation
