#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "models/WireTypes.hpp"
#include "json/Record.hpp"
#include "json/Redact.hpp"
#include "json/Writer.hpp"

// Writing records as compact JSON, driven by each record's fields() list. This header is all that
// code which only writes JSON needs; it does not bring in the reader (simdjson).
//
//   std::string text = ff::json::encode(*plant);         // {"id":3,"plantName":"Corn"}
//   std::string line = ff::json::encodeForLog(*login);   // secrets as "***"
//
// Members come in fields() order; floats in their shortest round-trip text, NaN and infinities as
// null; an empty DateTime and an empty RawJson as null; enums as their numbers.
namespace ff::json {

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

struct EncodeVisitor {
  Writer& w;
  template <class M>
  void operator()(std::string_view name, const M& member) {
    w.key(name);
    encodeValue(w, member);
  }
};

}  // namespace detail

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
