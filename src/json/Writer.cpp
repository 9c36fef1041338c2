/*
 * Appends JSON text to out_ piece by piece. Values, keys and opening brackets call separate()
 * before their first byte, while closing brackets do not. Nesting is not checked here, so the
 * caller has to pair each begin with its end and follow each key with one value.
 */
#include "json/Writer.hpp"

#include "text/FloatText.hpp"
#include "text/JsonString.hpp"

#include <charconv>
#include <cmath>

namespace ff::json {

Writer& Writer::beginObject() {
  separate();
  out_.push_back('{');
  return *this;
}

Writer& Writer::endObject() {
  out_.push_back('}');
  return *this;
}

Writer& Writer::beginArray() {
  separate();
  out_.push_back('[');
  return *this;
}

Writer& Writer::endArray() {
  out_.push_back(']');
  return *this;
}

Writer& Writer::key(std::string_view name) {
  // The name goes through string(), which calls separate() and does the escaping; the value then
  // calls separate() again, right after the colon.
  string(name);
  out_.push_back(':');
  return *this;
}

Writer& Writer::string(std::string_view text) {
  separate();
  text::appendJsonString(out_, text);
  return *this;
}

namespace {

// The decimal text of a whole number.
template <std::integral N>
void appendNumber(std::string& out, N value) {
  // The longest 64-bit texts have 20 characters, so to_chars() cannot run out of room and its
  // error is not tested.
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, static_cast<std::size_t>(result.ptr - buf));
}

}  // namespace

Writer& Writer::signedNumber(std::int64_t value) {
  separate();
  appendNumber(out_, value);
  return *this;
}

Writer& Writer::unsignedNumber(std::uint64_t value) {
  separate();
  appendNumber(out_, value);
  return *this;
}

Writer& Writer::number(float value) {
  // JSON has no NaN or infinity. null() calls separate() itself, so this return must come before
  // the call below.
  if (!std::isfinite(value)) return null();
  separate();
  text::appendFloatText(out_, value);
  return *this;
}

Writer& Writer::number(double value) {
  if (!std::isfinite(value)) return null();
  separate();
  text::appendFloatText(out_, value);
  return *this;
}

Writer& Writer::boolean(bool value) {
  separate();
  out_.append(value ? "true" : "false");
  return *this;
}

Writer& Writer::null() {
  separate();
  out_.append("null");
  return *this;
}

Writer& Writer::integerText(std::string_view digits) {
  std::string_view body = digits.substr(!digits.empty() && digits.front() == '-' ? 1 : 0);
  // "-0" and "12" pass; "007", "-" and "12a" do not, and are written as 0.
  bool ok = !body.empty() && (body.size() == 1 || body.front() != '0');
  for (char c : body) ok = ok && c >= '0' && c <= '9';
  separate();
  out_.append(ok ? digits : std::string_view("0"));
  return *this;
}

Writer& Writer::raw(std::string_view json) {
  // Empty text would leave a key without a value, so null is written; other text goes in
  // unchecked.
  if (json.empty()) return null();
  separate();
  out_.append(json);
  return *this;
}

}  // namespace ff::json
