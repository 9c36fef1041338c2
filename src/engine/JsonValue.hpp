#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ff::engine {

// A parse failure of a JSON text, with the reader's message.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JSON value kept after its text is gone: layouts and templates are parsed once (by simdjson)
// into these and built into objects as often as needed. Objects keep their member order.
class JsonValue {
 public:
  using Array = std::vector<JsonValue>;
  using Member = std::pair<std::string, JsonValue>;
  using Object = std::vector<Member>;
  enum class Kind { Null, Bool, Int, Float, String, Array, Object };

  JsonValue() = default;
  explicit JsonValue(bool v) : value_(v) {}
  explicit JsonValue(std::int64_t v) : value_(v) {}
  explicit JsonValue(double v) : value_(v) {}
  explicit JsonValue(std::string v) : value_(std::move(v)) {}
  explicit JsonValue(Array v) : value_(std::move(v)) {}
  explicit JsonValue(Object v) : value_(std::move(v)) {}

  static JsonValue parse(std::string_view text);

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }
  bool asBool() const { return std::get<bool>(value_); }
  std::int64_t asInt() const { return std::get<std::int64_t>(value_); }
  double asNumber() const {
    return kind() == Kind::Int ? static_cast<double>(asInt()) : std::get<double>(value_);
  }
  const std::string& asString() const { return std::get<std::string>(value_); }
  const Array& asArray() const { return std::get<Array>(value_); }
  const Object& asObject() const { return std::get<Object>(value_); }

  // The member called `key` of an object, or null (also when this is not an object).
  const JsonValue* find(std::string_view key) const;

  static std::string_view kindName(Kind kind);

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> value_;
};

}  // namespace ff::engine
