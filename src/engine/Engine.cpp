/*
 * Wires the engine's parts together and ends them in order. Screenshots and key presses are
 * forwarded to functions a backend installs, and fail with a reason while none is set. Templates
 * are built into the parent's scene, the active scene or the persistent one.
 */
#include "engine/Engine.hpp"

#include "async/Executor.hpp"
#include "log/Log.hpp"

#include <stdexcept>

namespace ff::engine {

std::unique_ptr<Preferences> Engine::openPreferences(const EngineOptions& options) {
  // Memory storage wins even when a file is named; after that a named file goes before the default
  // one.
  if (options.prefsStorage == PrefsStorage::Memory) return std::make_unique<Preferences>();
  if (!options.prefsFile.empty()) return std::make_unique<Preferences>(options.prefsFile);
  if (auto file = Preferences::defaultFile()) return std::make_unique<Preferences>(*file);
  log::error("neither XDG_CONFIG_HOME nor HOME is set: preferences are kept in memory only");
  return std::make_unique<Preferences>();
}

// Members are initialised in the order the header declares them, not the order written here.
// options_ must stay first, since the others read it, and prefs_ must come before frames_, which
// is given a reference to it.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      resources_(options_.assets),
      builder_(components_, resources_),
      prefs_(openPreferences(options_)),
      random_(options_.seed),
      scenes_(this, builder_, options_.layouts.empty() ? options_.assets / "layouts" : options_.layouts,
              options_.scenes),
      input_(scenes_),
      frames_(options_.timeStep, async::Executor::main(), input_, scenes_, *prefs_) {}

Engine::~Engine() {
  // Scenes end before the save, so preferences changed while they shut down are still written.
  scenes_.shutdown();
  prefs_->save();
}

bool Engine::screenshot(const std::filesystem::path& file, std::string& error) {
  if (!screenshot_) {
    error = "screenshots need a drawing backend, and none is running";
    return false;
  }
  return screenshot_(file, error);
}

bool Engine::pressKey(std::string_view name, std::string& error) {
  if (!key_) {
    error = "keys need an input backend, and none is running";
    return false;
  }
  return key_(name, error);
}

GameObject& Engine::instantiate(std::string_view path, GameObject* parent) {
  // A parent decides the scene, so a child of a persistent object stays persistent whichever scene
  // is active.
  Scene* scene = parent ? &parent->scene() : scenes_.active();
  if (scene == nullptr) throw std::logic_error("instantiate: no scene is loaded");
  return builder_.buildTemplate(*scene, path, parent);
}

GameObject& Engine::instantiatePersistent(std::string_view path) {
  return builder_.buildTemplate(scenes_.persistent(), path, nullptr);
}

}  // namespace ff::engine
