#include "json/FieldTable.hpp"

#include <cstring>
#include <stdexcept>

namespace ff::json {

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

}  // namespace

int findFieldSlow(const RecordTable& table, simdjson::ondemand::field& f, std::string_view& keyText,
                  std::size_t expected) {
  const FieldIndex& index = table.index;
  const char* p = f.key().raw();
  // Replies usually list the members in the record's order and letter case: first try the field after
  // the previous one, compared exactly. The comparison may read past a shorter key, but never past the
  // document's padding (kQuickSlot <= SIMDJSON_PADDING).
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
}  // namespace ff::json
