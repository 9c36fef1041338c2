#pragma once

#include "engine/ComponentRegistry.hpp"
#include "engine/Event.hpp"
#include "engine/FrameLoop.hpp"
#include "engine/Input.hpp"
#include "engine/LayoutBuilder.hpp"
#include "engine/Preferences.hpp"
#include "engine/Random.hpp"
#include "engine/Resources.hpp"
#include "engine/ScaleQuality.hpp"
#include "engine/SceneManager.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ff::engine {

enum class PrefsStorage { File, Memory };

struct EngineOptions {
  std::filesystem::path assets = "assets";
  // Where the scene layouts are; empty: assets/layouts.
  std::filesystem::path layouts;
  // The preference file; empty: Preferences::defaultFile(). Memory: nothing is read or written.
  std::filesystem::path prefsFile;
  PrefsStorage prefsStorage = PrefsStorage::File;
  TimeStep timeStep = TimeStep::Fixed;
  std::uint64_t seed = 0;
  std::vector<std::string> scenes = SceneManager::gameScenes();
};

// The platform layer put together: resources, the component registry, scenes, input, the frame
// loop, preferences, random numbers and application events. The app constructs one, registers
// its controllers, fills the frame hooks and loads the first scene.
class Engine {
 public:
  explicit Engine(EngineOptions options);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // Ends every scene (controllers first), then writes the preferences if they changed.
  ~Engine();

  ComponentRegistry& components() { return components_; }
  Resources& resources() { return resources_; }
  LayoutBuilder& builder() { return builder_; }
  SceneManager& scenes() { return scenes_; }
  Scene* activeScene() { return scenes_.active(); }
  Input& input() { return input_; }
  FrameLoop& frames() { return frames_; }
  Preferences& prefs() { return *prefs_; }
  Random& random() { return random_; }
  // Raised when the application comes back from the background (not when it goes there).
  Event<>& applicationResumed() { return applicationResumed_; }

  void runFrame() { frames_.runFrame(); }

  // How the drawing backend filters the pictures it scales or turns; smooth until told otherwise.
  ScaleQuality scaleQuality() const { return scaleQuality_; }
  void setScaleQuality(ScaleQuality quality) { scaleQuality_ = quality; }

  // Writes the current frame as a PNG; false with a reason when it cannot. The drawing backend
  // (the SDL platform) installs the function and removes it when it goes; without one every
  // screenshot fails with a reason saying so.
  using ScreenshotFunction = std::function<bool(const std::filesystem::path&, std::string&)>;
  void setScreenshotFunction(ScreenshotFunction function) { screenshot_ = std::move(function); }
  bool screenshot(const std::filesystem::path& file, std::string& error);
  // Presses and releases a key named as the driver names it ("Escape", "Alt+Return"); false with
  // a reason when it cannot. The input backend (the SDL platform) installs the function, so a key
  // takes the same way as one from the keyboard.
  using KeyFunction = std::function<bool(std::string_view, std::string&)>;
  void setKeyFunction(KeyFunction function) { key_ = std::move(function); }
  bool pressKey(std::string_view name, std::string& error);
  // The template at `path` ("Prefabs/x") built under `parent` (null: a root of the active scene).
  GameObject& instantiate(std::string_view path, GameObject* parent);
  // The template built as a root of the persistent scene, alive for the whole run.
  GameObject& instantiatePersistent(std::string_view path);

 private:
  static std::unique_ptr<Preferences> openPreferences(const EngineOptions& options);

  EngineOptions options_;
  ComponentRegistry components_;
  Resources resources_;
  LayoutBuilder builder_;
  std::unique_ptr<Preferences> prefs_;
  Random random_;
  Event<> applicationResumed_{"application resumed"};
  ScreenshotFunction screenshot_;
  ScaleQuality scaleQuality_ = ScaleQuality::Linear;
  KeyFunction key_;
  SceneManager scenes_;
  Input input_;
  FrameLoop frames_;
};

}  // namespace ff::engine
