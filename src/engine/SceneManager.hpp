#pragma once

#include "engine/Scene.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ff::engine {

class Engine;
class LayoutBuilder;

// The scenes of the game by name and number, each built from layouts/<Name>.json. A switch asked
// for during a frame happens at its end: the old scene is torn down first (its controllers,
// reactions and waits end), then the new one is built. A layout that cannot be read or parsed
// keeps the old scene and logs an error; one whose objects or refs are wrong leaves the new scene
// empty and logs every problem. Objects that live for the whole run go into persistent(), which
// no switch touches.
class SceneManager {
 public:
  // 0 "LoginScene", 1 "LoadingScene", 2 "HomeScene", 3 "Land", 4 "PVE", 5 "Combat", 6 "Reward".
  static const std::vector<std::string>& gameScenes();

  SceneManager(Engine* engine, LayoutBuilder& builder, std::filesystem::path layouts,
               std::vector<std::string> names = gameScenes());
  ~SceneManager();

  const std::vector<std::string>& names() const { return names_; }
  std::optional<int> indexOf(std::string_view name) const;
  std::filesystem::path layoutFile(std::string_view name) const;

  // Asks for a switch at the end of the frame; false with an error line for an unknown scene.
  bool load(std::string_view name);
  bool load(int index);
  // Switches at once (start-up and tests; never from inside a frame). True when built cleanly.
  bool loadNow(std::string_view name);

  Scene* active() const { return active_.get(); }
  Scene& persistent() { return persistent_; }
  std::optional<std::string> pending() const { return pending_; }
  // How many switches have completed, so a caller can tell a re-entry into the same scene.
  std::uint64_t generation() const { return generation_; }

  // Seconds of game time until a scene needs a frame: 0 with a switch asked for, else the sooner
  // of the active and the persistent scene (see Scene::nextChange); nothing while both rest.
  std::optional<double> nextChange() const;

  // Frame side.
  void update(double deltaSeconds);
  void endOfFrame();
  // Ends every scene, the persistent one included (at exit).
  void shutdown();

 private:
  Engine* engine_;
  LayoutBuilder& builder_;
  std::filesystem::path layouts_;
  std::vector<std::string> names_;
  Scene persistent_;
  std::unique_ptr<Scene> active_;
  std::optional<std::string> pending_;
  std::uint64_t generation_ = 0;
};

}  // namespace ff::engine
