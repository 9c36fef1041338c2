/*
 * Copies a simdjson document into a JsonValue tree that owns its strings and lists, so the parser
 * and the text can go afterwards. Parsing hands the root element to a recursive conversion, and
 * lookups then work on the copy alone.
 */
#include "engine/JsonValue.hpp"

#include <simdjson.h>

namespace ff::engine {
namespace {

JsonValue convert(simdjson::dom::element element) {
  using simdjson::dom::element_type;
  switch (element.type()) {
    case element_type::ARRAY: {
      JsonValue::Array items;
      for (simdjson::dom::element item : element.get_array()) items.push_back(convert(item));
      return JsonValue(std::move(items));
    }
    case element_type::OBJECT: {
      JsonValue::Object members;
      for (simdjson::dom::key_value_pair field : element.get_object()) {
        // Members are appended as they come, so a repeated key is stored twice.
        members.emplace_back(std::string(field.key), convert(field.value));
      }
      return JsonValue(std::move(members));
    }
    // simdjson reports UINT64 only for numbers too big for int64: 9223372036854775807 becomes an
    // Int, 9223372036854775808 a Float, on which asInt() throws.
    case element_type::INT64: return JsonValue(static_cast<std::int64_t>(element.get_int64()));
    case element_type::UINT64:  // beyond int64: kept as a real rather than wrapped
      return JsonValue(static_cast<double>(element.get_uint64().value()));
    case element_type::DOUBLE: return JsonValue(static_cast<double>(element.get_double()));
    case element_type::STRING: return JsonValue(std::string(element.get_string().value()));
    case element_type::BOOL: return JsonValue(static_cast<bool>(element.get_bool()));
    case element_type::NULL_VALUE: break;
  }
  return JsonValue();
}

}  // namespace

JsonValue JsonValue::parse(std::string_view text) {
  simdjson::dom::parser parser;
  // simdjson reads a little past the end of its input, so the text is copied into a buffer with
  // padding.
  simdjson::padded_string padded(text);
  simdjson::dom::element root;
  if (auto error = parser.parse(padded).get(root)) {
    throw JsonError(simdjson::error_message(error));
  }
  // The elements refer to memory of the local parser, so the copy must be complete before this
  // returns.
  return convert(root);
}

// Searches in member order and returns the first match: for {"a": 1, "a": 2} the result is 1. The
// pointer refers into this value and must not outlive it.
const JsonValue* JsonValue::find(std::string_view key) const {
  if (kind() != Kind::Object) return nullptr;
  for (const auto& [name, value] : asObject()) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::string_view JsonValue::kindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Int: return "a whole number";
    case Kind::Float: return "a number";
    case Kind::String: return "a text";
    case Kind::Array: return "a list";
    case Kind::Object: return "an object";
  }
  return "?";
}

}  // namespace ff::engine
