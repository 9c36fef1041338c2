#pragma once

#include <cstddef>
#include <string_view>

#include "json/Value.hpp"

namespace ff::json {

// One JSON text made ready for reading: copied into a padded buffer and indexed by simdjson's
// On-Demand parser. The buffer and the parser belong to this thread and are reused from text to text
// (a document opened while another is open on the same thread gets its own). Text that simdjson
// refuses at once (broken UTF-8, unescaped control characters, an unclosed string, no value at all) is
// a DecodeError here.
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
  // The byte offset of where reading stands, or the text's length once it has all been read.
  std::size_t offset();

  struct Slot;

 private:
  void release();

  Slot* slot_;
  bool ownsSlot_;
  std::size_t size_;
  simdjson::ondemand::document doc_;
};

}  // namespace ff::json
