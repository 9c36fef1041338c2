#include "json/Codec.hpp"

#include <algorithm>

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace ff::json {

using simdjson::ondemand::array;
using simdjson::ondemand::field;
using simdjson::ondemand::object;

// ---- DecodeError ------------------------------------------------------------------------------------

DecodeError::DecodeError(std::string detail) : std::runtime_error(detail), detail_(std::move(detail)) { render(); }

void DecodeError::prependMember(std::string_view name) {
  std::string path(name);
  if (!path_.empty() && path_.front() != '[') path.push_back('.');
  path_ = path + path_;
  render();
}

void DecodeError::prependIndex(std::size_t index) {
  std::string path = fmt::format("[{}]", index);
  if (!path_.empty() && path_.front() != '[') path.push_back('.');
  path_ = path + path_;
  render();
}

void DecodeError::render() { text_ = path_.empty() ? detail_ : path_ + ": " + detail_; }

// ---- FieldIndex -------------------------------------------------------------------------------------

void FieldIndex::build(const std::vector<FieldEntry>& entries) {
  std::uint32_t size = 8;
  while (size < entries.size() * 2) size *= 2;
  mask_ = size - 1;
  slots_.assign(size, -1);
  folded_.clear();
  for (std::size_t e = 0; e < entries.size(); ++e) {
    std::string name;
    std::uint32_t hash = kSeed;
    for (char c : entries[e].name) {
      name.push_back(fold(c));
      hash = step(hash, fold(c));
    }
    if (find(name, hash) >= 0) throw std::logic_error("json: two fields named " + name + " in one record");
    folded_.push_back(name);
    maxLength_ = std::max(maxLength_, name.size());
    std::uint32_t i = hash & mask_;
    while (slots_[i] >= 0) i = (i + 1) & mask_;
    slots_[i] = static_cast<int>(e);
  }
}

namespace detail {
namespace {

constexpr int kMaxDepth = 256;
// The quick key comparison reads up to kQuickSlot bytes from the key's start: within the document's
// padding however short the key.
static_assert(RecordTable::kQuickSlot <= simdjson::SIMDJSON_PADDING);

// Compares `count` bytes (a name and its closing quote) eight at a time; both sides may be read up to
// the next multiple of eight.
inline bool sameQuotedKey(const char* key, const char* quoted, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, key + i, 8);
    std::memcpy(&b, quoted + i, 8);
    if (a != b) return false;
  }
  if (i == count) return true;
  std::uint64_t a, b;
  std::memcpy(&a, key + i, 8);
  std::memcpy(&b, quoted + i, 8);
  std::uint64_t mask = (std::uint64_t{1} << ((count - i) * 8)) - 1;  // little-endian: the first bytes
  return ((a ^ b) & mask) == 0;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The text of the value the iterator is at (a whole token for scalars, "{" or "[" for containers).
std::string_view token(Value& v) { return trim(v.raw_json_token()); }

// How a found value is shown in an error: scalars as their JSON text (cut when long).
std::string shown(std::string_view raw) {
  if (raw.empty()) return "nothing";
  if (raw.front() == '{') return "an object";
  if (raw.front() == '[') return "an array";
  if (raw.size() > 40) return std::string(raw.substr(0, 37)) + "...";
  return std::string(raw);
}

[[noreturn]] void failFound(std::string_view what, std::string_view raw) {
  throw DecodeError(fmt::format("expected {}, found {}", what, shown(raw)));
}

// JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view s, bool integerOnly = false) {
  std::size_t i = 0, n = s.size();
  auto digits = [&] {
    std::size_t start = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    return i > start;
  };
  if (i < n && s[i] == '-') ++i;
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

// A number written in a string: optional blanks around it and an optional '+' are allowed.
std::optional<double> numberInText(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (!isJsonNumber(text)) return std::nullopt;
  double d = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), d);
  if (result.ec != std::errc() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<std::int64_t> integerInText(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t i = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), i);
  if (result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty()) return i;
  return std::nullopt;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FieldIndex::fold(a[i]) != FieldIndex::fold(b[i])) return false;
  }
  return true;
}

// Whole-number conversion of a double: only integral values within [lo, hi].
std::optional<std::int64_t> integral(double d, std::int64_t lo, std::int64_t hi) {
  if (!(d == std::trunc(d))) return std::nullopt;
  if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return std::nullopt;
  if (d >= 9223372036854775807.0) return std::nullopt;  // 2^63 itself does not fit
  return static_cast<std::int64_t>(d);
}

std::string_view readString(Value& v) {
  std::string_view s;
  if (auto error = v.get_string().get(s)) fail(error);
  return s;
}

// Checks a scalar token that is not read (numbers and literals are checked on their text, strings by
// reading them, which checks their escapes).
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

void skipAt(Value& v, int depth) {
  if (depth > kMaxDepth) throw DecodeError("JSON nested too deeply");
  std::string_view raw = token(v);
  if (!raw.empty() && raw.front() == '{') {
    object obj;
    if (auto error = v.get_object().get(obj)) fail(error);
    for (auto member : obj) {
      field f;
      if (auto error = std::move(member).get(f)) fail(error);
      std::string_view key;
      if (auto error = f.unescaped_key().get(key)) fail(error);
      try {
        skipAt(f.value(), depth + 1);
      } catch (DecodeError& e) {
        e.prependMember(key);
        throw;
      }
    }
  } else if (!raw.empty() && raw.front() == '[') {
    array arr;
    if (auto error = v.get_array().get(arr)) fail(error);
    std::size_t index = 0;
    for (auto element : arr) {
      try {
        Value item;
        if (auto error = element.get(item)) fail(error);
        skipAt(item, depth + 1);
      } catch (DecodeError& e) {
        e.prependIndex(index);
        throw;
      }
      ++index;
    }
  } else {
    checkScalar(v, raw);
  }
}

// The JSON text of any value, checked. Containers are taken whole and checked by reading them again.
std::string_view rawValue(Value& v) {
  std::string_view raw = token(v);
  std::string_view text;
  if (!raw.empty() && raw.front() == '{') {
    object obj;
    if (auto error = v.get_object().get(obj)) fail(error);
    if (auto error = obj.raw_json().get(text)) fail(error);
  } else if (!raw.empty() && raw.front() == '[') {
    array arr;
    if (auto error = v.get_array().get(arr)) fail(error);
    if (auto error = arr.raw_json().get(text)) fail(error);
  } else {
    checkScalar(v, raw);
    return raw;
  }
  text = trim(text);
  Document check(text);
  Value root = check.root();
  skipAt(root, 1);
  check.finish();
  return text;
}

// The slow path of whole numbers: integral floats, numeric strings, null (keeps `current`).
std::int64_t integerSlow(Value& v, std::int64_t lo, std::int64_t hi, std::int64_t current, std::string_view what) {
  std::string_view raw = token(v);
  switch (raw.empty() ? '\0' : raw.front()) {
    case 'n':
      if (takeNull(v)) return current;
      break;
    case '"': {
      std::string_view text = readString(v);
      if (auto i = integerInText(text)) {
        if (*i >= lo && *i <= hi) return *i;
      } else if (auto d = numberInText(text)) {
        if (auto i = integral(*d, lo, hi)) return *i;
      }
      break;
    }
    case 't':
    case 'f':
    case '{':
    case '[':
      break;
    default: {
      double d = 0;
      if (isJsonNumber(raw) && v.get_double().get(d) == simdjson::SUCCESS) {
        if (auto i = integral(d, lo, hi)) return *i;
      }
      break;
    }
  }
  failFound(what, raw);
}

double numberSlow(Value& v, double current) {
  std::string_view raw = token(v);
  if (!raw.empty() && raw.front() == 'n' && takeNull(v)) return current;
  if (!raw.empty() && raw.front() == '"') {
    if (auto d = numberInText(readString(v))) return *d;
  }
  failFound("a number", raw);
}

}  // namespace

// ---- Document ---------------------------------------------------------------------------------------

struct Document::Slot {
  simdjson::ondemand::parser parser;
  std::unique_ptr<char[]> buffer;
  std::size_t capacity = 0;
  bool inUse = false;
};

namespace {
thread_local Document::Slot tSlot;
// A buffer or parser grown past this by one large document is let go after it.
constexpr std::size_t kKeepCapacity = 4u << 20;
}  // namespace

Document::Document(std::string_view json) : slot_(&tSlot), ownsSlot_(false) {
  if (slot_->inUse) {
    slot_ = new Slot;
    ownsSlot_ = true;
  }
  slot_->inUse = true;
  std::size_t needed = json.size() + simdjson::SIMDJSON_PADDING;
  if (slot_->capacity < needed) {
    std::size_t capacity = std::max<std::size_t>(needed, slot_->capacity * 2);
    slot_->buffer = std::make_unique<char[]>(capacity);
    slot_->capacity = capacity;
  }
  if (!json.empty()) std::memcpy(slot_->buffer.get(), json.data(), json.size());
  std::memset(slot_->buffer.get() + json.size(), 0, simdjson::SIMDJSON_PADDING);
  auto error = slot_->parser.iterate(slot_->buffer.get(), json.size(), slot_->capacity).get(doc_);
  if (error) {
    release();
    fail(error);
  }
}

Document::~Document() { release(); }

void Document::release() {
  if (!slot_) return;
  if (ownsSlot_) {
    delete slot_;
  } else {
    slot_->inUse = false;
    if (slot_->capacity > kKeepCapacity) {
      slot_->buffer.reset();
      slot_->capacity = 0;
      slot_->parser = simdjson::ondemand::parser{};
    }
  }
  slot_ = nullptr;
}

bool Document::isScalar() {
  bool scalar = false;
  if (auto error = doc_.is_scalar().get(scalar)) fail(error);
  return scalar;
}

Value Document::root() {
  Value v;
  if (auto error = doc_.get_value().get(v)) fail(error);
  return v;
}

void Document::finish() {
  auto location = doc_.current_location();
  if (location.error() == simdjson::OUT_OF_BOUNDS) return;
  if (location.error()) fail(location.error());
  throw DecodeError("trailing content after the JSON value");
}

// ---- Helpers used by the templates ------------------------------------------------------------------

void fail(simdjson::error_code error) {
  throw DecodeError(fmt::format("not valid JSON ({})", simdjson::error_message(error)));
}

void failExpected(std::string_view what, Value& v) { failFound(what, token(v)); }

bool takeNull(Value& v) {
  std::string_view raw = token(v);
  if (raw.empty() || raw.front() != 'n') return false;
  if (raw != "null") failFound("a JSON value", raw);
  return true;  // a scalar left unread is stepped over by the iterator
}

bool isEmptyString(Value& v) {
  std::string_view raw = v.raw_json_token();
  return raw.size() >= 2 && raw[0] == '"' && raw[1] == '"';
}

void skipChecked(Value& v) { skipAt(v, 1); }

std::int64_t enumNumber(Value& v, bool (*fromName)(std::string_view, std::int64_t&)) {
  std::string_view raw = token(v);
  if (!raw.empty() && raw.front() == '"') {
    std::string_view text = readString(v);
    std::int64_t number = 0;
    if (fromName(text, number)) return number;
    if (auto i = integerInText(text)) return *i;
    failFound("a member of the enumeration", raw);
  }
  std::int64_t i = 0;
  if (v.get_int64().get(i) == simdjson::SUCCESS) return i;
  failFound("a member of the enumeration", raw);
}

int findField(const RecordTable& table, field& f, std::string_view& keyText, std::size_t expected) {
  const FieldIndex& index = table.index;
  const char* p = f.key().raw();
  // Replies usually list the members in the record's order and letter case: first try the field after
  // the previous one, compared exactly. The comparison may read past a shorter key, but never past the
  // document's padding (kMaxGuessLength < SIMDJSON_PADDING).
  if (expected < table.entries.size()) {
    std::size_t length = table.entries[expected].name.size();
    if (length <= RecordTable::kQuickLength &&
        sameQuotedKey(p, table.quickKeys.data() + expected * RecordTable::kQuickSlot, length + 1)) {
      keyText = std::string_view(p, length);
      return static_cast<int>(expected);
    }
  }
  // Otherwise keys without escapes (all real ones) are folded and hashed straight from the document
  // text; the key was checked to be a closed string when the document was indexed.

  const std::size_t max = index.maxLength();
  std::uint32_t hash = FieldIndex::kSeed;
  std::size_t n = 0;
  for (;; ++n) {
    char c = p[n];
    if (c == '"') break;
    if (c == '\\') {
      std::string_view unescaped;
      if (auto error = f.unescaped_key().get(unescaped)) fail(error);
      keyText = unescaped;
      if (unescaped.size() > max) return -1;
      hash = FieldIndex::kSeed;
      for (char u : unescaped) hash = FieldIndex::step(hash, FieldIndex::fold(u));
      return index.find(unescaped, hash);
    }
    if (n < max) hash = FieldIndex::step(hash, FieldIndex::fold(c));
  }
  keyText = std::string_view(p, n);
  if (n > max) return -1;
  return index.find(keyText, hash);
}

}  // namespace detail

// ---- Scalars ----------------------------------------------------------------------------------------

void detail::decodeIntSlow(int& out, Value& v, simdjson::error_code error, std::int64_t value) {
  if (error == simdjson::SUCCESS) throw DecodeError(fmt::format("expected a 32-bit integer, found {}", value));
  out = static_cast<int>(detail::integerSlow(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                             out, "a 32-bit integer"));
}

void decodeValue(std::int64_t& out, Value& v) {
  std::int64_t i = 0;
  if (v.get_int64().get(i) == simdjson::SUCCESS) {
    out = i;
    return;
  }
  out = detail::integerSlow(v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), out,
                            "a 64-bit integer");
}

void detail::decodeFloatSlow(float& out, Value& v, simdjson::error_code error, double value) {
  double d = error == simdjson::SUCCESS ? value : detail::numberSlow(v, out);
  // Numbers up to halfway past the largest float still round to it: "3.4028235e+38", the shortest
  // text of that float, reads back as itself.
  constexpr double kRoundsToFloatMax = 0x1.ffffffp127;
  if (!(std::fabs(d) < kRoundsToFloatMax)) {
    throw DecodeError(fmt::format("expected a 32-bit float, found {}", d));
  }
  const double largest = static_cast<double>(std::numeric_limits<float>::max());
  out = static_cast<float>(std::clamp(d, -largest, largest));
}

void decodeValue(double& out, Value& v) {
  double d = 0;
  out = v.get_double().get(d) == simdjson::SUCCESS ? d : detail::numberSlow(v, out);
}

void decodeValue(bool& out, Value& v) {
  bool b = false;
  if (v.get_bool().get(b) == simdjson::SUCCESS) {
    out = b;
    return;
  }
  std::string_view raw = detail::token(v);
  char first = raw.empty() ? '\0' : raw.front();
  if (first == 'n' && detail::takeNull(v)) return;
  if (first == '"') {
    std::string_view text = detail::trim(detail::readString(v));
    if (detail::equalsNoCase(text, "true") || text == "1") {
      out = true;
      return;
    }
    if (detail::equalsNoCase(text, "false") || text == "0") {
      out = false;
      return;
    }
  } else if (first == '-' || (first >= '0' && first <= '9')) {
    std::int64_t i = 0;
    if (v.get_int64().get(i) == simdjson::SUCCESS) {
      out = i != 0;
      return;
    }
  }
  detail::failFound("a bool", raw);
}

void detail::decodeStringSlow(std::string& out, Value& v, simdjson::error_code error) {
  if (error != simdjson::INCORRECT_TYPE) detail::fail(error);
  std::string_view raw = detail::token(v);
  char first = raw.empty() ? '\0' : raw.front();
  if (first == '{' || first == '[') detail::failFound("a string", raw);
  detail::checkScalar(v, raw);
  if (raw == "null") {
    out.clear();
  } else {
    out.assign(raw);  // the text of a number or bool, as written
  }
}

void decodeValue(DateTime& out, Value& v) {
  std::string_view s;
  auto error = v.get_string().get(s);  // a non-string is left unread (INCORRECT_TYPE)
  if (error == simdjson::SUCCESS) {
    out.assign(s);
    return;
  }
  if (error != simdjson::INCORRECT_TYPE) detail::fail(error);
  std::string_view raw = detail::token(v);
  if (!raw.empty() && raw.front() == '"') {
    out.assign(detail::readString(v));
    return;
  }
  if (raw == "null") {
    out = DateTime{};
    return;
  }
  // Anything else is kept as its text: dates never fail a record.
  out.assign(detail::rawValue(v));
}

void decodeValue(RawJson& out, Value& v) { out.json.assign(detail::rawValue(v)); }

void decodeValue(BigInteger& out, Value& v) {
  std::string_view raw = detail::token(v);
  char first = raw.empty() ? '\0' : raw.front();
  if (first == 'n' && detail::takeNull(v)) return;
  if (first == '"') {
    std::string_view text = detail::readString(v);
    if (auto big = BigInteger::parse(text)) {
      out = std::move(*big);
      return;
    }
  } else if (detail::isJsonNumber(raw, true)) {
    out = *BigInteger::parse(raw);
    return;
  }
  detail::failFound("an integer", raw);
}

void encodeValue(Writer& w, const DateTime& value) {
  if (value.empty()) {
    w.null();
  } else {
    w.string(value.text());
  }
}

}  // namespace ff::json
