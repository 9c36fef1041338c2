/*
 * Checks JSON text that is not decoded into a field. checkAt() walks a value recursively, reading
 * every key and element, and hands scalars to checkScalar(), which tests literals and numbers by
 * their text. rawValue() returns a value's text, and for an object or array it first runs the same
 * walk over that text in a Document of its own.
 */
#include "json/Validate.hpp"

#include "json/Document.hpp"

namespace ff::json {
namespace {

void checkAt(Value& v, int depth, int maxDepth) {
  if (depth > maxDepth) throw DecodeError("JSON nested too deeply");
  std::string_view raw = token(v);
  if (!raw.empty() && raw.front() == '{') {
    simdjson::ondemand::object obj;
    if (auto error = v.get_object().get(obj)) detail::fail(error);
    for (auto member : obj) {
      simdjson::ondemand::field f;
      if (auto error = std::move(member).get(f)) detail::fail(error);
      std::string_view key;
      if (auto error = f.unescaped_key().get(key)) detail::fail(error);
      try {
        // The path grows from the inside out while the exception unwinds: for {"a":[1,tru]} the
        // array adds index 1, then the object adds "a". `throw;` passes on the same exception,
        // with what was prepended.
        checkAt(f.value(), depth + 1, maxDepth);
      } catch (DecodeError& e) {
        e.prependMember(key);
        throw;
      }
    }
  } else if (!raw.empty() && raw.front() == '[') {
    simdjson::ondemand::array arr;
    if (auto error = v.get_array().get(arr)) detail::fail(error);
    std::size_t index = 0;
    for (auto element : arr) {
      try {
        Value item;
        if (auto error = element.get(item)) detail::fail(error);
        checkAt(item, depth + 1, maxDepth);
      } catch (DecodeError& e) {
        e.prependIndex(index);
        throw;
      }
      ++index;
    }
  } else {
    detail::checkScalar(v, raw);
  }
}

}  // namespace

bool isJsonNumber(std::string_view s, bool integerOnly) {
  std::size_t i = 0, n = s.size();
  // Moves `i` past a run of digits and is false when there is none, which is what refuses "-",
  // "1." and "1e+".
  auto digits = [&] {
    std::size_t start = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    return i > start;
  };
  if (i < n && s[i] == '-') ++i;
  // A leading zero stands alone: in "01" the walk stops at the 1, so `i` never reaches `n`.
  if (i < n && s[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (integerOnly) return i == n;
  if (i < n && s[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == n;
}

// With a maxDepth of 1, a scalar or an empty container passes, but [1] throws because its element
// is at level 2.
void checkValue(Value& v, int maxDepth) { checkAt(v, 1, maxDepth); }

namespace detail {

// Expects `raw` already trimmed, as the literals are compared whole. Only a string is read; other
// scalars are left for the iterator to step over.
void checkScalar(Value& v, std::string_view raw) {
  switch (raw.empty() ? '\0' : raw.front()) {
    case '"': readString(v); return;
    case 't': if (raw == "true") return; break;
    case 'f': if (raw == "false") return; break;
    case 'n': if (raw == "null") return; break;
    default: if (isJsonNumber(raw)) return; break;
  }
  failFound("a JSON value", raw);
}

std::string_view rawValue(Value& v) {
  std::string_view raw = token(v);
  std::string_view text;
  if (!raw.empty() && raw.front() == '{') {
    simdjson::ondemand::object obj;
    if (auto error = v.get_object().get(obj)) fail(error);
    if (auto error = obj.raw_json().get(text)) fail(error);
  } else if (!raw.empty() && raw.front() == '[') {
    simdjson::ondemand::array arr;
    if (auto error = v.get_array().get(arr)) fail(error);
    if (auto error = arr.raw_json().get(text)) fail(error);
  } else {
    checkScalar(v, raw);
    return raw;
  }
  // raw_json() has moved the iterator past the container, so its content can only be checked by
  // parsing the text again. The returned view still points into the text of the document `v`
  // belongs to, not into `check`.
  text = trim(text);
  Document check(text);
  Value root = check.root();
  checkValue(root);
  check.finish();
  return text;
}

}  // namespace detail
}  // namespace ff::json
