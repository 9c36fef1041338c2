#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A name of up to 15 characters and its closing quote as two masked words, so that a key is compared
// with it in two loads and no branch on its length.
struct ShortKey {
  std::uint64_t word[2] = {0, 0};
  std::uint64_t mask[2] = {0, 0};  // all zero for a longer name: it never matches here
  std::uint32_t length = 0;        // the name's length

  bool matches(const char* key) const {
    std::uint64_t a, b;
    std::memcpy(&a, key, 8);
    std::memcpy(&b, key + 8, 8);
    return (((a ^ word[0]) & mask[0]) | ((b ^ word[1]) & mask[1])) == 0 && mask[0] != 0;
  }
};

struct RecordTable {
  // Names up to this length are also kept as a quoted, zero-padded key ("name\"" then zeros) so that
  // a member can be compared with its expected field eight bytes at a time.
  static constexpr std::size_t kQuickLength = 48;
  static constexpr std::size_t kQuickSlot = 64;
  static constexpr std::size_t kShortLength = 15;

  std::vector<FieldEntry> entries;
  FieldIndex index;
  std::vector<char> quickKeys;  // kQuickSlot bytes per entry
  std::vector<ShortKey> shortKeys;  // one per entry, and one more that never matches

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
    shortKeys.assign(entries.size() + 1, ShortKey{});
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::string_view name = entries[i].name;
      ShortKey& k = shortKeys[i];
      k.length = static_cast<std::uint32_t>(name.size());
      if (name.size() > kShortLength) continue;
      unsigned char bytes[16] = {};
      unsigned char masks[16] = {};
      std::memcpy(bytes, name.data(), name.size());
      bytes[name.size()] = '"';
      std::memset(masks, 0xff, name.size() + 1);
      std::memcpy(k.word, bytes, 16);
      std::memcpy(k.mask, masks, 16);
    }
  }
};

namespace detail {

// Finds the field of an object member, trying `expected` first; -1 for a member the record does not
// declare. `keyText` gets the key, for error messages.
int findFieldSlow(const RecordTable& table, simdjson::ondemand::field& field, std::string_view& keyText,
                  std::size_t expected);

// The usual case inline: the member is the expected field, with a short name in its declared case.
// The two words read may pass a shorter key, but never the document's padding.
inline int findField(const RecordTable& table, simdjson::ondemand::field& field, std::string_view& keyText,
                     std::size_t expected) {
  static_assert(16 <= simdjson::SIMDJSON_PADDING);
  const char* p = field.key().raw();
  const ShortKey& k = table.shortKeys[expected < table.entries.size() ? expected : table.entries.size()];
  if (k.matches(p)) {
    keyText = std::string_view(p, k.length);
    return static_cast<int>(expected);
  }
  return findFieldSlow(table, field, keyText, expected);
}

}  // namespace detail

}  // namespace ff::json
