/*
 * Reads a component's JSON settings through typed getters built on lookup(): a missing key gives
 * the fallback, a value of the wrong kind throws a LayoutError naming the place and key. Typed
 * getters and raw() note the key they were asked for in read_, which unread() compares with the
 * keys present. So unread() means something only once the component has finished reading.
 */
#include "engine/Settings.hpp"

#include "engine/LayoutError.hpp"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace ff::engine {

Settings::Settings(std::shared_ptr<const JsonValue> object, std::string where)
    : object_(std::move(object)), where_(std::move(where)) {}

// Does not note the key as read, so one that is merely tested here still shows up in unread().
bool Settings::has(std::string_view key) const { return object_ && object_->find(key) != nullptr; }

void Settings::fail(std::string_view key, std::string_view problem) const {
  throw LayoutError(fmt::format("{}: setting \"{}\": {}", where_, key, problem));
}

const JsonValue* Settings::lookup(std::string_view key, JsonValue::Kind expected,
                                  bool number) const {
  // Noted before the search, so absent and ill-typed keys count as asked for too.
  read_.emplace(key);
  const JsonValue* value = object_ ? object_->find(key) : nullptr;
  if (value == nullptr) return nullptr;
  // For numbers either numeric kind will do, and `expected` then serves only to word the error.
  const bool fits = number ? value->isNumber() : value->kind() == expected;
  if (!fits) {
    fail(key, fmt::format("expected {}, found {}", JsonValue::kindName(expected),
                          JsonValue::kindName(value->kind())));
  }
  return value;
}

const JsonValue* Settings::raw(std::string_view key) const {
  read_.emplace(key);
  return object_ ? object_->find(key) : nullptr;
}

std::string Settings::text(std::string_view key, std::string fallback) const {
  const JsonValue* v = lookup(key, JsonValue::Kind::String, false);
  return v ? v->asString() : std::move(fallback);
}

float Settings::number(std::string_view key, float fallback) const {
  const JsonValue* v = lookup(key, JsonValue::Kind::Float, true);
  return v ? static_cast<float>(v->asNumber()) : fallback;
}

int Settings::integer(std::string_view key, int fallback) const {
  const JsonValue* v = lookup(key, JsonValue::Kind::Int, true);
  if (v == nullptr) return fallback;
  const double n = v->asNumber();
  // Accepts 2.0 but not 2.5. The range is checked before the cast because converting a double that
  // doesn't fit an int is undefined; NaN fails the first test, as it never equals itself.
  if (n != std::floor(n) || n < std::numeric_limits<int>::min() ||
      n > std::numeric_limits<int>::max()) {
    fail(key, "expected a whole number");
  }
  return static_cast<int>(n);
}

bool Settings::boolean(std::string_view key, bool fallback) const {
  const JsonValue* v = lookup(key, JsonValue::Kind::Bool, false);
  return v ? v->asBool() : fallback;
}

Color Settings::color(std::string_view key, Color fallback) const {
  const JsonValue* v = lookup(key, JsonValue::Kind::String, false);
  if (v == nullptr) return fallback;
  auto parsed = Color::parse(v->asString());
  if (!parsed) fail(key, fmt::format("\"{}\" is not a colour (#RRGGBB, #RRGGBBAA or a name)", v->asString()));
  return *parsed;
}

Vec2 Settings::vec2(std::string_view key, Vec2 fallback) const {
  const JsonValue* v = lookup(key, JsonValue::Kind::Array, false);
  if (v == nullptr) return fallback;
  const auto& items = v->asArray();
  if (items.size() != 2 || !items[0].isNumber() || !items[1].isNumber()) {
    fail(key, "expected two numbers");
  }
  return Vec2{static_cast<float>(items[0].asNumber()), static_cast<float>(items[1].asNumber())};
}

// An absent key and an empty array both give an empty list; one item that is not a string fails
// the whole read.
std::vector<std::string> Settings::texts(std::string_view key) const {
  const JsonValue* v = lookup(key, JsonValue::Kind::Array, false);
  std::vector<std::string> out;
  if (v == nullptr) return out;
  for (const JsonValue& item : v->asArray()) {
    if (item.kind() != JsonValue::Kind::String) fail(key, "expected a list of texts");
    out.push_back(item.asString());
  }
  return out;
}

std::vector<std::string> Settings::unread() const {
  std::vector<std::string> out;
  // Default-made settings have no object and so nothing left unread.
  if (!object_ || object_->kind() != JsonValue::Kind::Object) return out;
  for (const auto& [key, value] : object_->asObject()) {
    if (!read_.contains(key)) out.push_back(key);
  }
  return out;
}

}  // namespace ff::engine
