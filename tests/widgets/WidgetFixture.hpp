/*
 * Gives the widget tests a real engine fed from a layout string, plus a way to read what was
 * logged. A test calls load first, which writes the layout to its own folder, registers the
 * widgets and runs one frame; after that it reaches objects and components by path. Teardown
 * destroys the engine and then the folder.
 */
#pragma once

#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "widgets/AnimatorFrames.hpp"
#include "widgets/AnimatorLooks.hpp"
#include "widgets/AudioManager.hpp"
#include "widgets/BarControl.hpp"
#include "widgets/ChangeButtonSprite.hpp"
#include "widgets/Dice.hpp"
#include "widgets/DiceLook3D.hpp"
#include "widgets/FadeEffect.hpp"
#include "widgets/LoadingBar.hpp"
#include "widgets/SoundButton.hpp"
#include "widgets/effrota.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace ff::test {

// Captures log lines for the length of a test.
class LogLines {
 public:
  // Captured lines are shared by all instances, so they are cleared before the sink is set. Create
  // the object before the code whose messages matter, and keep one at a time, since the destructor
  // removes the sink.
  LogLines() {
    lines().clear();
    log::setSink(&LogLines::sink);
    previous_ = log::level();
    log::setLevel(log::Level::Debug);
  }
  ~LogLines() {
    log::setSink(nullptr);
    log::setLevel(previous_);
  }
  static std::vector<std::string>& lines() {
    static std::vector<std::string> captured;
    return captured;
  }
  bool contains(std::string_view text) const {
    for (const auto& l : lines()) {
      // Matches a whole line, not a part of one.
      if (l == text) return true;
    }
    return false;
  }

 private:
  static void sink(log::Level, std::string_view text) { lines().emplace_back(text); }
  log::Level previous_;
};

// A headless engine with the game's widgets registered, running one layout as its active scene,
// so pointer input reaches the widgets through the real hit testing.
class WidgetFixture : public ::testing::Test {
 protected:
  void load(const std::string& layout) {
    // Process id and counter together keep the folders of parallel runs and of successive tests
    // apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("ff-widgets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
    std::filesystem::create_directories(folder_);
    // The temporary stream closes at the end of this statement, so the layout is on disk before
    // the engine looks for it.
    std::ofstream(folder_ / "Screen.json") << layout;
    engine::EngineOptions options;
    options.assets = folder_;
    options.layouts = folder_;
    options.prefsStorage = engine::PrefsStorage::Memory;
    options.scenes = {"Screen"};
    engine_ = std::make_unique<engine::Engine>(options);
    // Types are registered before the scene loads, because the layout names its components by
    // these strings.
    auto& registry = engine_->components();
    registry.add<AudioManager>("AudioManager");
    registry.add<ChangeButtonSprite>("ChangeButtonSprite");
    registry.add<LoadingBar>("LoadingBar");
    registry.add<BarControl>("BarControl");
    registry.add<FadeEffect>("FadeEffect");
    registry.add<SoundButton>("SoundButton");
    registry.add<effrota>("effrota");
    registry.add<Dice>("Dice");
    registry.add<DiceLook3D>("DiceLook3D");
    registry.add<AnimatorLooks>("AnimatorLooks");
    registry.add<AnimatorFrames>("AnimatorFrames");
    // On failure this returns from load, so no frame runs without a scene.
    ASSERT_TRUE(engine_->scenes().loadNow("Screen"));
    engine_->runFrame();
  }
  void TearDown() override {
    // The engine goes first, while its asset folder still exists. The folder name is empty if load
    // was never called.
    engine_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  engine::GameObject& object(std::string_view path) {
    engine::GameObject* found = engine_->activeScene()->find(path);
    // Throwing ends the test with the missing path in the message, and lets callers use the result
    // as a reference without a null check.
    if (found == nullptr) throw std::runtime_error("no object " + std::string(path));
    return *found;
  }
  template <class T>
  T& component(std::string_view path) {
    T* found = object(path).getComponent<T>();
    if (found == nullptr) throw std::runtime_error("no component on " + std::string(path));
    return *found;
  }

  std::unique_ptr<engine::Engine> engine_;
  std::filesystem::path folder_;
  static inline int counter_ = 0;
};

}  // namespace ff::test
