/*
 * Switches between scenes built from layout files, next to a persistent scene that outlives each
 * switch. load only notes the wanted name; endOfFrame lets both scenes finish their frame and then
 * calls loadNow. At most one request is held, so the last valid one in a frame wins.
 */
#include "engine/SceneManager.hpp"

#include "log/Log.hpp"
#include "engine/LayoutBuilder.hpp"
#include "engine/LayoutError.hpp"

namespace ff::engine {

const std::vector<std::string>& SceneManager::gameScenes() {
  // The position in this list is the scene's number, so reordering it changes what load(int)
  // opens.
  static const std::vector<std::string> kScenes{"LoginScene", "LoadingScene", "HomeScene", "Land",
                                                "PVE",        "Combat",       "Reward"};
  return kScenes;
}

SceneManager::SceneManager(Engine* engine, LayoutBuilder& builder, std::filesystem::path layouts,
                           std::vector<std::string> names)
    : engine_(engine),
      builder_(builder),
      layouts_(std::move(layouts)),
      names_(std::move(names)),
      persistent_("DontDestroyOnLoad", -1, engine) {}

SceneManager::~SceneManager() { shutdown(); }

std::optional<int> SceneManager::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::filesystem::path SceneManager::layoutFile(std::string_view name) const {
  return layouts_ / (std::string(name) + ".json");
}

bool SceneManager::load(std::string_view name) {
  // An unknown name leaves an earlier request in place.
  if (!indexOf(name)) {
    log::errorf("no scene called \"{}\"", name);
    return false;
  }
  pending_ = std::string(name);
  return true;
}

bool SceneManager::load(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= names_.size()) {
    log::errorf("no scene number {}", index);
    return false;
  }
  pending_ = names_[static_cast<std::size_t>(index)];
  return true;
}

bool SceneManager::loadNow(std::string_view name) {
  // Cleared at the start, so a failing switch is not retried every frame, while a request made by
  // the new scene's own callbacks survives.
  pending_.reset();
  const auto index = indexOf(name);
  if (!index) {
    log::errorf("no scene called \"{}\"", name);
    return false;
  }
  const std::filesystem::path file = layoutFile(name);
  std::shared_ptr<const JsonValue> layout;
  try {
    // Parsing comes before the old scene is dropped, so an unreadable layout costs nothing.
    layout = LayoutBuilder::parseFile(file);
  } catch (const LayoutError& e) {
    log::errorf("cannot switch to {}: {}", name, e.what());
    return false;
  }
  active_.reset();  // the old scene's controllers end before the new scene exists
  active_ = std::make_unique<Scene>(std::string(name), *index, engine_);
  // Counted before the build, so a scene whose build fails counts too.
  ++generation_;
  try {
    builder_.buildLayout(*active_, layout, file.string());
  } catch (const std::exception& e) {
    log::errorf("scene {} is empty: {}", name, e.what());
    return false;
  }
  // Starts run now instead of waiting for the first update.
  active_->runPendingStarts();
  return true;
}

std::optional<double> SceneManager::nextChange() const {
  // A pending switch needs a frame at once, since only endOfFrame carries it out.
  if (pending_) return 0.0;
  std::optional<double> soonest = persistent_.nextChange();
  if (active_) {
    if (const std::optional<double> next = active_->nextChange(); next && (!soonest || *next < *soonest)) soonest = next;
  }
  return soonest;
}

void SceneManager::update(double deltaSeconds) {
  persistent_.update(deltaSeconds);
  if (active_) active_->update(deltaSeconds);
}

void SceneManager::endOfFrame() {
  persistent_.endOfFrame();
  if (active_) active_->endOfFrame();
  if (pending_) {
    // A copy is needed: loadNow takes a view and resets pending_ first, which would leave a view
    // into it dangling.
    const std::string next = *pending_;
    loadNow(next);
  }
}

// The active scene ends first, while the persistent objects still exist. The destructor calls this
// again, and then finds nothing left to end.
void SceneManager::shutdown() {
  pending_.reset();
  active_.reset();
  persistent_.clear();
}

}  // namespace ff::engine
