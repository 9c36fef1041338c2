#pragma once

#include <simdjson.h>

#include <string>
#include <string_view>

#include "json/DecodeError.hpp"

// A value of a parsed document (simdjson On-Demand), and how a value that does not fit is reported.
// Every reading part of the codec builds on these.
namespace ff::json {

using Value = simdjson::ondemand::value;

// The text without the JSON blanks (space, tab, line feed, carriage return) around it.
inline std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The text of the value the iterator is at (a whole token for scalars, "{" or "[" for containers).
inline std::string_view token(Value& v) { return trim(v.raw_json_token()); }

namespace detail {

// Throws "not valid JSON (<simdjson's reason>)".
[[noreturn]] void fail(simdjson::error_code error);

// The string the iterator is at, unescaped; a DecodeError for anything else.
inline std::string_view readString(Value& v) {
  std::string_view s;
  if (auto error = v.get_string().get(s)) fail(error);
  return s;
}

// Throws "expected <what>, found <raw>", scalars shown as their JSON text (cut when long).
[[noreturn]] void failFound(std::string_view what, std::string_view raw);
// As failFound, for the value the iterator is at.
[[noreturn]] void failExpected(std::string_view what, Value& v);

}  // namespace detail
}  // namespace ff::json
