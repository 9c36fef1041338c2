#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/Value.hpp"

// The per-record table that the codec builds once from a record's fields() list: each field's name,
// its place in the record and its decoder, and an open-addressing hash index over the names folded to
// lower case, so that a member name is matched without regard to letter case in one pass over its
// characters.
namespace ff::json {

struct FieldEntry {
  std::string_view name;  // as declared (used in error paths)
  std::uint32_t offset;   // byte offset of the field in the record
  void (*decode)(void* field, Value& v);
};

class FieldIndex {
 public:
  static constexpr std::uint32_t kSeed = 2166136261u;  // FNV-1a
  static constexpr std::uint32_t kPrime = 16777619u;

  static char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
  static std::uint32_t step(std::uint32_t hash, char folded) {
    return (hash ^ static_cast<unsigned char>(folded)) * kPrime;
  }

  void build(const std::vector<FieldEntry>& entries);

  // The longest declared name; a longer key matches nothing.
  std::size_t maxLength() const { return maxLength_; }

  // The entry whose name equals `key` without regard to ASCII letter case; -1 if none. `hash` is the
  // FNV-1a hash of the folded key.
  int find(std::string_view key, std::uint32_t hash) const {
    for (std::uint32_t i = hash & mask_;; i = (i + 1) & mask_) {
      int slot = slots_[i];
      if (slot < 0) return -1;
      const std::string& name = folded_[static_cast<std::size_t>(slot)];
      if (name.size() == key.size() && equalsFolded(key, name)) return slot;
    }
  }

 private:
  static bool equalsFolded(std::string_view key, const std::string& folded) {
    for (std::size_t i = 0; i < key.size(); ++i) {
      if (fold(key[i]) != folded[i]) return false;
    }
    return true;
  }

  std::vector<std::string> folded_;
  std::vector<int> slots_;
  std::uint32_t mask_ = 0;
  std::size_t maxLength_ = 0;
};

struct RecordTable {
  // Names up to this length are also kept as a quoted, zero-padded key ("name\"" then zeros) so that
  // a member can be compared with its expected field eight bytes at a time.
  static constexpr std::size_t kQuickLength = 48;
  static constexpr std::size_t kQuickSlot = 64;

  std::vector<FieldEntry> entries;
  FieldIndex index;
  std::vector<char> quickKeys;  // kQuickSlot bytes per entry

  void add(std::string_view name, std::uint32_t offset, void (*decode)(void*, Value&)) {
    entries.push_back({name, offset, decode});
  }
  void seal() {
    index.build(entries);
    quickKeys.assign(entries.size() * kQuickSlot, '\0');
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::string_view name = entries[i].name;
      if (name.size() > kQuickLength) continue;
      std::copy(name.begin(), name.end(), quickKeys.begin() + static_cast<std::ptrdiff_t>(i * kQuickSlot));
      quickKeys[i * kQuickSlot + name.size()] = '"';
    }
  }
};

namespace detail {

// Finds the field of an object member, trying `expected` first; -1 for a member the record does not
// declare. `keyText` gets the key, for error messages.
int findField(const RecordTable& table, simdjson::ondemand::field& field, std::string_view& keyText,
              std::size_t expected);

}  // namespace detail

}  // namespace ff::json
