#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/DecodeError.hpp"
#include "json/Document.hpp"
#include "json/FieldTable.hpp"
#include "json/Record.hpp"
#include "json/Scalars.hpp"
#include "json/Validate.hpp"

// Reading JSON into records, driven by each record's fields() list: a whole text with decode() /
// decodeInto(), one value of a document walked elsewhere with decodeValue().
//
//   auto reply = ff::json::decode<ff::HttpTransportResponse<ff::DataShop>>(body);  // throws DecodeError
//
// Beside the scalars (json/Scalars.hpp):
//
//   std::optional   null (and, for a number, "") is no value, kept apart from 0
//   Ref<T>          null is a null reference
//   std::vector     an array (null is an empty list); the rows of a list of Ref<T> are made in a few
//                   shared blocks rather than one allocation each (detail::RowBlocks)
//   enums           the member's number or, when the enum has fromText(), its name
//   records         an object; member names match without regard to letter case through a per-type
//                   table built on first use (json/FieldTable.hpp)
//
// A JSON null on a field that has no "no value" (int, float, string, a record held by value) keeps the
// field's default; missing members keep defaults; unknown members are skipped, after checking that
// they are well-formed JSON (json/Validate.hpp), so a body that is not JSON anywhere is always an
// error. Nothing on any input crashes: every failure is a DecodeError naming the member path.
namespace ff::json {

template <class T>
void decodeValue(std::optional<T>& out, Value& v);
template <class T>
void decodeValue(std::shared_ptr<T>& out, Value& v);
template <class T>
void decodeValue(std::vector<T>& out, Value& v);
template <class T>
void decodeValue(std::vector<std::shared_ptr<T>>& out, Value& v);
template <class E>
  requires std::is_enum_v<E>
void decodeValue(E& out, Value& v);
template <Record T>
void decodeValue(T& out, Value& v);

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

// =====================================================================================================
// Implementation.

namespace detail {

// Decodes a scalar document by reading it as the only element of an array.
template <class T>
void decodeScalarDocument(std::string_view json, T& out);

// A default-initialized record and a member-by-member copy of it, in a constant expression: reading a
// member that default-initialization left indeterminate is not a constant, which is what
// InitializesAllMembers tests.
template <class T>
constexpr bool defaultInitializesMembers() {
  T probe;
  T copy = probe;
  (void)copy;
  return true;
}

// True for a record that is not a plain bundle of bytes, whose default constructor gives every member a
// value (member initializers, or types with constructors of their own), and whose members can all be
// copied in a constant expression. Such a record is built by default-initialization: value-initialization
// would give the same members, but clears the whole object first, a slow string store for a row of a few
// hundred bytes. Any other record (a member without initializer, a shared pointer, or a compiler that
// cannot copy the members in a constant expression) is value-initialized.
template <class T>
concept InitializesAllMembers = !std::is_trivially_copyable_v<T> &&
                                requires { typename std::bool_constant<defaultInitializesMembers<T>()>; };

// Makes the rows of one list of Ref<T> in blocks of several rows, each block owned by one shared
// pointer that its rows share through std::shared_ptr's aliasing constructor: a page of 200 rows takes
// eight blocks instead of 200 allocations, and is freed as eight. Blocks grow from 2 to 64 rows, so a
// short list stays small and a row held on its own keeps at most 63 neighbours' memory alive. A row is
// built as decodeValue(Ref<T>&) builds one alone (default- or value-initialized, as
// InitializesAllMembers says).
template <class T>
class RowBlocks {
 public:
  std::shared_ptr<T> make() {
    if (!block_ || block_->size() == block_->capacity()) {
      block_ = std::make_shared<std::vector<Slot>>();
      block_->reserve(nextSize_);  // never grown past this, so its rows never move
      nextSize_ = std::min<std::size_t>(nextSize_ * 2, kLargest);
    }
    Slot& slot = block_->emplace_back();
    return std::shared_ptr<T>(block_, &slot.row);
  }

 private:
  static constexpr std::size_t kLargest = 64;

  struct Slot {
    T row;
    Slot()
      requires InitializesAllMembers<T>
    {}
    Slot()
      requires(!InitializesAllMembers<T>)
        : row() {}
  };

  std::shared_ptr<std::vector<Slot>> block_;
  std::size_t nextSize_ = 2;
};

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
  std::shared_ptr<T> value;
  if constexpr (detail::InitializesAllMembers<T>) {
    value = std::make_shared_for_overwrite<T>();
  } else {
    value = std::make_shared<T>();
  }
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

template <class T>
void decodeValue(std::vector<std::shared_ptr<T>>& out, Value& v) {
  out.clear();
  if (detail::takeNull(v)) return;
  simdjson::ondemand::array array;
  if (v.get_array().get(array) != simdjson::SUCCESS) detail::failExpected("an array", v);
  detail::RowBlocks<T> rows;
  std::size_t index = 0;
  for (auto element : array) {
    try {
      Value item;
      if (auto error = element.get(item)) detail::fail(error);
      out.emplace_back();  // a null row until it has been read whole
      if (!detail::takeNull(item)) {
        std::shared_ptr<T> row = rows.make();
        decodeValue(*row, item);
        out.back() = std::move(row);
      }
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
        checkValue(field.value());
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
  Document doc(json);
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

}  // namespace ff::json
