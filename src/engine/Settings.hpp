#pragma once

#include "engine/Color.hpp"
#include "engine/Geometry.hpp"
#include "engine/JsonValue.hpp"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ff::engine {

// The settings of one component in a layout (its JSON object minus "type" and "refs"), read
// through typed getters. A setting of the wrong type is a LayoutError naming where it was
// written; settings that no getter asked for are reported too, so a misspelt key never passes
// silently.
class Settings {
 public:
  Settings() = default;
  // `where` reads like "HomeScene.json: /Canvas/Title: Text".
  Settings(std::shared_ptr<const JsonValue> object, std::string where);

  bool has(std::string_view key) const;
  std::string text(std::string_view key, std::string fallback = {}) const;
  float number(std::string_view key, float fallback) const;
  int integer(std::string_view key, int fallback) const;
  bool boolean(std::string_view key, bool fallback) const;
  Color color(std::string_view key, Color fallback) const;
  Vec2 vec2(std::string_view key, Vec2 fallback) const;
  std::vector<std::string> texts(std::string_view key) const;
  // The raw value for settings of a shape of their own (null when absent).
  const JsonValue* raw(std::string_view key) const;

  // The keys present that no getter read.
  std::vector<std::string> unread() const;
  const std::string& where() const { return where_; }
  const std::shared_ptr<const JsonValue>& object() const { return object_; }

 private:
  const JsonValue* lookup(std::string_view key, JsonValue::Kind expected, bool number) const;
  [[noreturn]] void fail(std::string_view key, std::string_view problem) const;

  std::shared_ptr<const JsonValue> object_;
  std::string where_;
  mutable std::set<std::string, std::less<>> read_;
};

}  // namespace ff::engine
