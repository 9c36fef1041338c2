#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "models/WireTypes.hpp"
#include "json/DecodeError.hpp"
#include "json/FieldTable.hpp"
#include "json/Redact.hpp"
#include "json/Writer.hpp"

// The JSON codec: simdjson (On-Demand) reads, Writer writes. A record lists its fields once,
//
//   struct PlantModel {
//     int id = 0;
//     std::string plantName;
//     template <class V> void fields(V& v) { v("id", id); v("plantName", plantName); }
//   };
//
// and that list drives both directions. Member names match without regard to letter case through a
// per-type table built on first use. Reading is lenient as a forgiving reader of server data should be:
//
//   int, int64      a JSON integer, an integral float (12.0) or a numeric string ("12"); anything else,
//                   and values out of range, is a DecodeError
//   float, double   a number or a numeric string (a float beyond the 32-bit range is an error)
//   bool            true/false, an integer (non-zero is true) or "true"/"false"/"1"/"0"
//   std::string     a string, or the text of a number or bool
//   std::optional   null (and, for a number, "") is no value, kept apart from 0
//   Ref<T>          null is a null reference
//   DateTime        ISO 8601 text is parsed; any other value is kept as text, never an error
//   RawJson         the member's JSON text, undecoded
//   BigInteger      a JSON integer of any size or a numeric string
//   enums           the member's number or, when the enum has fromText(), its name
//
// A JSON null on a field that has no "no value" (int, float, string, a record held by value) keeps the
// field's default; missing members keep defaults; unknown members are skipped, after checking that
// they are well-formed JSON, so a body that is not JSON anywhere is always an error. Nothing on any
// input crashes: every failure is a DecodeError naming the member path.
namespace ff::json {

// The record's declaration of its fields: `t.fields(visitor)` with a generic visitor.
template <class T>
concept Record = requires(T& t, detail::FieldProbe& probe) { t.fields(probe); };

// ---- Decoding from a simdjson value (lower-level entry points, e.g. for a caller that walks a
// document of its own). Each reads one value and leaves the iterator after it.
using Value = simdjson::ondemand::value;

inline void decodeValue(int& out, Value& v);
void decodeValue(std::int64_t& out, Value& v);
inline void decodeValue(float& out, Value& v);
void decodeValue(double& out, Value& v);
void decodeValue(bool& out, Value& v);
inline void decodeValue(std::string& out, Value& v);
void decodeValue(DateTime& out, Value& v);
void decodeValue(RawJson& out, Value& v);
void decodeValue(BigInteger& out, Value& v);
template <class T>
void decodeValue(std::optional<T>& out, Value& v);
template <class T>
void decodeValue(std::shared_ptr<T>& out, Value& v);
template <class T>
void decodeValue(std::vector<T>& out, Value& v);
template <class E>
  requires std::is_enum_v<E>
void decodeValue(E& out, Value& v);
template <Record T>
void decodeValue(T& out, Value& v);

// ---- Encoding into a Writer.
inline void encodeValue(Writer& w, int value) { w.number(value); }
inline void encodeValue(Writer& w, std::int64_t value) { w.number(value); }
inline void encodeValue(Writer& w, float value) { w.number(value); }
inline void encodeValue(Writer& w, double value) { w.number(value); }
inline void encodeValue(Writer& w, bool value) { w.boolean(value); }
inline void encodeValue(Writer& w, const std::string& value) { w.string(value); }
void encodeValue(Writer& w, const DateTime& value);  // an empty DateTime is written as null
inline void encodeValue(Writer& w, const RawJson& value) { w.raw(value.json); }
inline void encodeValue(Writer& w, const BigInteger& value) { w.integerText(value.toString()); }
template <class T>
void encodeValue(Writer& w, const std::optional<T>& value);
template <class T>
void encodeValue(Writer& w, const std::shared_ptr<T>& value);
template <class T>
void encodeValue(Writer& w, const std::vector<T>& value);
template <class E>
  requires std::is_enum_v<E>
void encodeValue(Writer& w, E value);  // as its number
template <Record T>
void encodeValue(Writer& w, const T& value);

// ---- Whole documents.

// Decodes a JSON text into `out` (fields missing from the text keep the values `out` had).
template <class T>
void decodeInto(std::string_view json, T& out);

// Decodes a JSON text into a new T.
template <class T>
T decode(std::string_view json) {
  T out{};
  decodeInto(json, out);
  return out;
}

// Encodes a value as compact JSON.
template <class T>
std::string encode(const T& value) {
  Writer w;
  encodeValue(w, value);
  return w.take();
}

// Encodes a value for a log line: as encode(), with secrets (tokens, passwords) replaced by "***".
template <class T>
std::string encodeForLog(const T& value) {
  return redactSecrets(encode(value));
}

// =====================================================================================================
// Implementation.

namespace detail {

// One parsed document on a reusable, padded buffer and parser of this thread (a nested decode on the
// same thread gets its own). Throws DecodeError on text that simdjson rejects at once.
class Document {
 public:
  explicit Document(std::string_view json);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // True when the document is a single scalar (number, string, bool, null).
  bool isScalar();
  // The root object or array.
  Value root();
  // Throws unless the whole text was consumed.
  void finish();

  struct Slot;

 private:
  void release();

  Slot* slot_;
  bool ownsSlot_;
  simdjson::ondemand::document doc_;
};

// Decodes a scalar document by reading it as the only element of an array.
template <class T>
void decodeScalarDocument(std::string_view json, T& out);

[[noreturn]] void fail(simdjson::error_code error);
// Throws "expected <what>, found <the value>".
[[noreturn]] void failExpected(std::string_view what, Value& v);
// True (and the null consumed) when the value is JSON null.
bool takeNull(Value& v);
// True when the value is the empty string "" (not consumed).
bool isEmptyString(Value& v);
// Reads and checks a member value that no field wants.
void skipChecked(Value& v);
// Enumerations: the member named by a string, or by its number.
std::int64_t enumNumber(Value& v, bool (*fromName)(std::string_view, std::int64_t&));

// Finds the field of an object member, trying `expected` first; -1 for a member the record does not
// declare. `keyText` gets the key, for error messages.
int findField(const RecordTable& table, simdjson::ondemand::field& field, std::string_view& keyText,
              std::size_t expected);

template <class M>
void decodeMember(void* member, Value& v) {
  decodeValue(*static_cast<M*>(member), v);
}

template <class T>
struct TableBuilder {
  const char* base;
  RecordTable& table;
  template <class M>
  void operator()(std::string_view name, M& member) {
    table.add(name, static_cast<std::uint32_t>(reinterpret_cast<const char*>(&member) - base), &decodeMember<M>);
  }
};

// The table of T's fields, built once from its fields() list on first use.
template <class T>
const RecordTable& recordTable() {
  static const RecordTable table = [] {
    RecordTable t;
    auto probe = std::make_unique<T>();
    TableBuilder<T> builder{reinterpret_cast<const char*>(probe.get()), t};
    probe->fields(builder);
    t.seal();
    return t;
  }();
  return table;
}

struct EncodeVisitor {
  Writer& w;
  template <class M>
  void operator()(std::string_view name, const M& member) {
    w.key(name);
    encodeValue(w, member);
  }
};

template <class E>
bool enumFromName(std::string_view text, std::int64_t& out) {
  if constexpr (requires(E e) { fromText(text, e); }) {
    E e{};
    if (!fromText(text, e)) return false;
    out = static_cast<std::int64_t>(e);
    return true;
  } else {
    return false;
  }
}

}  // namespace detail

// The common cases inline (a JSON integer, number or string); everything else in Codec.cpp.
namespace detail {
void decodeIntSlow(int& out, Value& v, simdjson::error_code error, std::int64_t value);
void decodeFloatSlow(float& out, Value& v, simdjson::error_code error, double value);
void decodeStringSlow(std::string& out, Value& v, simdjson::error_code error);
}  // namespace detail

inline void decodeValue(int& out, Value& v) {
  std::int64_t i = 0;
  auto error = v.get_int64().get(i);
  if (error == simdjson::SUCCESS && i >= INT32_MIN && i <= INT32_MAX) {
    out = static_cast<int>(i);
  } else {
    detail::decodeIntSlow(out, v, error, i);
  }
}

inline void decodeValue(float& out, Value& v) {
  double d = 0;
  auto error = v.get_double().get(d);
  if (error == simdjson::SUCCESS && d >= -3.4028234663852886e38 && d <= 3.4028234663852886e38) {
    out = static_cast<float>(d);
  } else {
    detail::decodeFloatSlow(out, v, error, d);
  }
}

inline void decodeValue(std::string& out, Value& v) {
  std::string_view s;
  auto error = v.get_string().get(s);  // a non-string is left unread (INCORRECT_TYPE)
  if (error == simdjson::SUCCESS) {
    out.assign(s);
  } else {
    detail::decodeStringSlow(out, v, error);
  }
}

template <class T>
void decodeValue(std::optional<T>& out, Value& v) {
  if (detail::takeNull(v)) {
    out.reset();
    return;
  }
  if constexpr (std::is_arithmetic_v<T>) {
    if (detail::isEmptyString(v)) {  // "" is no value for a nullable number
      std::string_view ignored;
      if (auto error = v.get_string().get(ignored)) detail::fail(error);
      out.reset();
      return;
    }
  }
  T value{};
  decodeValue(value, v);
  out = std::move(value);
}

template <class T>
void decodeValue(std::shared_ptr<T>& out, Value& v) {
  if (detail::takeNull(v)) {
    out.reset();
    return;
  }
  auto value = std::make_shared<T>();
  decodeValue(*value, v);
  out = std::move(value);
}

template <class T>
void decodeValue(std::vector<T>& out, Value& v) {
  out.clear();
  if (detail::takeNull(v)) return;
  simdjson::ondemand::array array;
  if (v.get_array().get(array) != simdjson::SUCCESS) detail::failExpected("an array", v);
  std::size_t index = 0;
  for (auto element : array) {
    try {
      Value item;
      if (auto error = element.get(item)) detail::fail(error);
      out.emplace_back();
      decodeValue(out.back(), item);
    } catch (DecodeError& e) {
      e.prependIndex(index);
      throw;
    }
    ++index;
  }
}

template <class E>
  requires std::is_enum_v<E>
void decodeValue(E& out, Value& v) {
  if (detail::takeNull(v)) return;
  out = static_cast<E>(detail::enumNumber(v, &detail::enumFromName<E>));
}

template <Record T>
void decodeValue(T& out, Value& v) {
  if (detail::takeNull(v)) return;
  simdjson::ondemand::object object;
  if (v.get_object().get(object) != simdjson::SUCCESS) detail::failExpected("an object", v);
  const RecordTable& table = detail::recordTable<T>();
  char* base = reinterpret_cast<char*>(&out);
  std::size_t expected = 0;  // the field after the previous member's, the likeliest next one
  for (auto member : object) {
    if (auto error = member.error()) detail::fail(error);
    simdjson::ondemand::field& field = member.value_unsafe();  // no copy of the field
    std::string_view key;
    int index = detail::findField(table, field, key, expected);
    if (index >= 0) expected = static_cast<std::size_t>(index) + 1;
    try {
      if (index < 0) {
        detail::skipChecked(field.value());
      } else {
        const FieldEntry& entry = table.entries[static_cast<std::size_t>(index)];
        entry.decode(base + entry.offset, field.value());
      }
    } catch (DecodeError& e) {
      e.prependMember(index < 0 ? key : table.entries[static_cast<std::size_t>(index)].name);
      throw;
    }
  }
}

template <class T>
void decodeInto(std::string_view json, T& out) {
  detail::Document doc(json);
  if (doc.isScalar()) {
    detail::decodeScalarDocument(json, out);
    return;
  }
  Value root = doc.root();
  decodeValue(out, root);
  doc.finish();
}

template <class T>
void detail::decodeScalarDocument(std::string_view json, T& out) {
  std::string wrapped;
  wrapped.reserve(json.size() + 2);
  wrapped.append("[").append(json).append("]");
  Document doc(wrapped);
  Value root = doc.root();
  simdjson::ondemand::array array;
  if (root.get_array().get(array) != simdjson::SUCCESS) failExpected("a JSON value", root);
  std::size_t count = 0;
  for (auto element : array) {
    Value item;
    if (auto error = element.get(item)) fail(error);
    if (++count > 1) throw DecodeError("trailing content after the JSON value");
    decodeValue(out, item);
  }
  doc.finish();
}

template <class T>
void encodeValue(Writer& w, const std::optional<T>& value) {
  if (value) {
    encodeValue(w, *value);
  } else {
    w.null();
  }
}

template <class T>
void encodeValue(Writer& w, const std::shared_ptr<T>& value) {
  if (value) {
    encodeValue(w, *value);
  } else {
    w.null();
  }
}

template <class T>
void encodeValue(Writer& w, const std::vector<T>& value) {
  w.beginArray();
  for (const auto& item : value) encodeValue(w, item);
  w.endArray();
}

template <class E>
  requires std::is_enum_v<E>
void encodeValue(Writer& w, E value) {
  w.number(static_cast<std::int64_t>(value));
}

template <Record T>
void encodeValue(Writer& w, const T& value) {
  w.beginObject();
  detail::EncodeVisitor visitor{w};
  // fields() is declared non-const so that one list serves reading and writing; the visitor only reads.
  const_cast<T&>(value).fields(visitor);
  w.endObject();
}

}  // namespace ff::json
