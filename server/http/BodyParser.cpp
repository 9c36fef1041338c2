#include "http/BodyParser.hpp"

#include "json/Document.hpp"
#include "json/Validate.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {

// A member value may hold this many levels of objects and arrays, the value itself counting as one
// and a scalar inside the innermost as one more.
constexpr int kMaxMemberDepth = 65;

struct Refusal {
  std::string why;
};

[[noreturn]] void refuse(std::string why) { throw Refusal{std::move(why)}; }

// One member value, checked in full: simdjson has indexed the text and checked its UTF-8; strings are
// unescaped here (which refuses bad escapes and lone surrogates), numbers and literals are checked
// against the JSON grammar, and nested values are walked to their end.
BodyValue readValue(json::Value& v) {
  BodyValue value;
  const std::string_view raw = json::token(v);
  const char first = raw.empty() ? '\0' : raw.front();
  if (first == '"') {
    std::string_view text;
    if (v.get_string().get(text) != simdjson::SUCCESS) refuse("a string with a bad escape or a lone surrogate");
    value.kind = BodyValue::Kind::String;
    value.text = text;
  } else if (first == '{' || first == '[') {
    json::checkValue(v, kMaxMemberDepth);
    value.kind = BodyValue::Kind::Nested;
  } else if (raw == "true" || raw == "false") {
    value.kind = BodyValue::Kind::Bool;
    value.boolean = raw == "true";
  } else if (raw == "null") {
    value.kind = BodyValue::Kind::Null;
  } else if (json::isJsonNumber(raw)) {
    // The digits as written, so a whole number of any size survives.
    value.kind = BodyValue::Kind::Number;
    value.text = raw;
  } else {
    refuse(fmt::format("expected a value, found {}", raw.substr(0, 40)));
  }
  return value;
}

void readObject(json::Document& doc, std::string_view body, std::size_t& at, BodyParser::Result& result) {
  if (doc.isScalar()) {
    if (json::trim(body) != "null") refuse("the body must be a JSON object or null");
    return;
  }
  json::Value root = doc.root();
  if (json::token(root).substr(0, 1) != "{") refuse("the body must be a JSON object or null");
  simdjson::ondemand::object object;
  if (auto error = root.get_object().get(object)) refuse(simdjson::error_message(error));
  for (auto member : object) {
    simdjson::ondemand::field field;
    if (auto error = std::move(member).get(field)) refuse(simdjson::error_message(error));
    std::string_view key;
    if (field.unescaped_key().get(key) != simdjson::SUCCESS) refuse("a member name with a bad escape");
    std::string name(key);
    at = doc.offset();
    BodyValue value;
    try {
      value = readValue(field.value());
    } catch (json::DecodeError& e) {
      // The path inside the value, cut short: a value nested too deeply would repeat "[0]" per level.
      e.prependMember(name);
      std::string path = e.path();
      if (path.size() > 60) path = path.substr(0, 57) + "...";
      refuse(fmt::format("{}: {}", path, e.detail()));
    }
    if (!result.members.emplace(name, std::move(value)).second) {
      refuse(fmt::format("the member \"{}\" appears twice", name));
    }
    at = doc.offset();
  }
  try {
    doc.finish();
  } catch (const json::DecodeError&) {
    refuse("unexpected text after the end");
  }
}

}  // namespace

BodyParser::Result BodyParser::parse(std::string_view body) {
  Result result;
  try {
    json::Document doc(body);  // refuses broken UTF-8, unescaped control characters, unclosed strings
    std::size_t at = 0;
    try {
      readObject(doc, body, at, result);
    } catch (const Refusal& refusal) {
      result.members.clear();
      result.error = fmt::format("The request body is not valid JSON at byte {}: {}", at, refusal.why);
    }
  } catch (const json::DecodeError& e) {
    result.members.clear();
    result.error = fmt::format("The request body is {}", e.what());
  }
  return result;
}

}  // namespace ff::server
