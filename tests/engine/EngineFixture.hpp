/*
 * Helpers shared by the engine tests: a scoped log sink, engine options that keep preferences in
 * memory and read the fixture layouts, and a builder for layouts written inline. Captured lines
 * live in one static vector, so captures must not overlap: a second one clears the lines of the
 * first, and whichever ends first unsets the sink for both.
 */
#pragma once

#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/JsonValue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ff::engine::testing {

// Captures log lines for the length of a test.
class LogCapture {
 public:
  LogCapture() {
    lines().clear();
    log::setSink(&LogCapture::sink);
  }
  ~LogCapture() { log::setSink(nullptr); }
  static std::vector<std::string>& lines() {
    static std::vector<std::string> captured;
    return captured;
  }
  bool contains(std::string_view text) const {
    for (const auto& l : lines()) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  static void sink(log::Level, std::string_view text) { lines().emplace_back(text); }
};

inline EngineOptions memoryOptions(std::vector<std::string> scenes = SceneManager::gameScenes()) {
  EngineOptions options;
  options.assets = std::string(FF_SOURCE_DIR) + "/tests/fixtures/layouts";
  options.layouts = options.assets;
  options.prefsStorage = PrefsStorage::Memory;
  options.scenes = std::move(scenes);
  return options;
}

// Builds an inline layout into a fresh scene of `engine`.
inline Scene& buildInline(Engine& engine, Scene& scene, std::string_view json) {
  // The name given here is the one layout errors quote, so tests match on "inline.json: ...".
  engine.builder().buildLayout(scene, std::make_shared<const JsonValue>(JsonValue::parse(json)), "inline.json");
  return scene;
}

}  // namespace ff::engine::testing
