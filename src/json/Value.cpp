/*
 * Builds the messages of the DecodeErrors thrown for a value that is malformed or of the wrong
 * kind, with shown() keeping the quoted text short.
 */
#include "json/Value.hpp"

#include <fmt/format.h>

namespace ff::json::detail {
namespace {

std::string shown(std::string_view raw) {
  if (raw.empty()) return "nothing";
  if (raw.front() == '{') return "an object";
  if (raw.front() == '[') return "an array";
  // 37 characters and three dots make 40, so no quoted token is longer.
  if (raw.size() > 40) return std::string(raw.substr(0, 37)) + "...";
  return std::string(raw);
}

}  // namespace

void fail(simdjson::error_code error) {
  throw DecodeError(fmt::format("not valid JSON ({})", simdjson::error_message(error)));
}

void failFound(std::string_view what, std::string_view raw) {
  throw DecodeError(fmt::format("expected {}, found {}", what, shown(raw)));
}

void failExpected(std::string_view what, Value& v) { failFound(what, token(v)); }

}  // namespace ff::json::detail
