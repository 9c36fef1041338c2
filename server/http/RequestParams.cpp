/*
 * Looks parameters up by name and turns them into checked values, throwing an ApiError with
 * kBadRequest when one does not fit. The getters all go through find(), where the body comes
 * before the query. The optional getters give nullopt for a parameter that is absent or null, and
 * requireInt and requireText build on them to refuse that case. Numbers stay text until their form
 * has been checked.
 */
#include "http/RequestParams.hpp"

#include "http/ApiError.hpp"

#include <fmt/format.h>

#include <charconv>

namespace ff::server {

namespace {

// Takes an optional minus and at least one digit: "-5" and "007" pass, while "", "-", "+5" and
// "1.5" do not.
bool wholeNumberText(std::string_view text) {
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

RequestParams::RequestParams(std::multimap<std::string, std::string> query,
                             std::map<std::string, BodyValue, std::less<>> body)
    : query_(std::move(query)), body_(std::move(body)) {}

std::optional<BodyValue> RequestParams::find(std::string_view name) const {
  // A body member hides a query entry of the same name even when it is null, so the query is no
  // fallback for null.
  if (auto member = body_.find(name); member != body_.end()) return member->second;
  if (auto entry = query_.find(std::string(name)); entry != query_.end()) {
    // Query values have no type and come out as String, which is why the number getters accept
    // String as well as Number.
    return BodyValue{BodyValue::Kind::String, false, entry->second};
  }
  return std::nullopt;
}

bool RequestParams::has(std::string_view name) const {
  auto value = find(name);
  return value && value->kind != BodyValue::Kind::Null;
}

std::optional<std::int64_t> RequestParams::optionalInt(std::string_view name, std::int64_t min,
                                                       std::int64_t max) const {
  auto value = find(name);
  if (!value || value->kind == BodyValue::Kind::Null) return std::nullopt;
  const bool textual = value->kind == BodyValue::Kind::Number || value->kind == BodyValue::Kind::String;
  if (!textual || !wholeNumberText(value->text)) {
    throw ApiError(code::kBadRequest, fmt::format("The parameter \"{}\" must be a whole number", name));
  }
  std::int64_t number = 0;
  const auto* end = value->text.data() + value->text.size();
  const auto [ptr, ec] = std::from_chars(value->text.data(), end, number);
  // The form is checked already, so from_chars can fail here only because the value exceeds 64
  // bits; that is reported as out of range too. Both bounds are inclusive: with 1 to 10, 10 passes
  // and 0 does not.
  if (ec != std::errc() || ptr != end || number < min || number > max) {
    throw ApiError(code::kBadRequest,
                   fmt::format("The parameter \"{}\" must be between {} and {}", name, min, max));
  }
  return number;
}

std::int64_t RequestParams::requireInt(std::string_view name, std::int64_t min, std::int64_t max) const {
  auto number = optionalInt(name, min, max);
  if (!number) throw ApiError(code::kBadRequest, fmt::format("The parameter \"{}\" is missing", name));
  return *number;
}

std::optional<std::string> RequestParams::optionalText(std::string_view name, std::size_t maxBytes) const {
  auto value = find(name);
  if (!value || value->kind == BodyValue::Kind::Null) return std::nullopt;
  // A number in the body is refused here, but the same digits in the query pass, since they arrive
  // as String.
  if (value->kind != BodyValue::Kind::String) {
    throw ApiError(code::kBadRequest, fmt::format("The parameter \"{}\" must be a text", name));
  }
  // Counts bytes, not characters: in UTF-8 an "é" takes two.
  if (value->text.size() > maxBytes) {
    throw ApiError(code::kBadRequest,
                   fmt::format("The parameter \"{}\" is too long (at most {} bytes)", name, maxBytes));
  }
  return value->text;
}

std::string RequestParams::requireText(std::string_view name, std::size_t maxBytes) const {
  auto text = optionalText(name, maxBytes);
  // An empty text is present and passes; only an absent or null one is missing.
  if (!text) throw ApiError(code::kBadRequest, fmt::format("The parameter \"{}\" is missing", name));
  return *text;
}

// Keeps the number as text, so it may be larger than any integer type, and returns one spelling
// per value so that equal numbers compare equal as strings.
std::string RequestParams::requireBigInteger(std::string_view name, std::size_t maxDigits) const {
  auto value = find(name);
  if (!value || value->kind == BodyValue::Kind::Null) {
    throw ApiError(code::kBadRequest, fmt::format("The parameter \"{}\" is missing", name));
  }
  const bool textual = value->kind == BodyValue::Kind::Number || value->kind == BodyValue::Kind::String;
  if (!textual || !wholeNumberText(value->text)) {
    throw ApiError(code::kBadRequest, fmt::format("The parameter \"{}\" must be a whole number", name));
  }
  std::string digits = value->text;
  const bool negative = digits[0] == '-';
  // Index of the first digit to keep. The loop stops before the last digit, so "000" still leaves
  // "0".
  std::size_t first = negative ? 1 : 0;
  while (first + 1 < digits.size() && digits[first] == '0') ++first;
  // "-007" becomes "-7", and "-0" becomes "0" because zero loses its sign.
  std::string canonical = (negative && digits.substr(first) != "0" ? "-" : "") + digits.substr(first);
  // Measured after the leading zeros are gone, so padding does not use up the limit.
  if (canonical.size() > maxDigits) {
    throw ApiError(code::kBadRequest,
                   fmt::format("The parameter \"{}\" has too many digits (at most {})", name, maxDigits));
  }
  return canonical;
}

}  // namespace ff::server
