/*
 * Lends each document a parser and a padded buffer from a per-thread slot, or from a heap slot
 * when that one is taken. The constructor copies and indexes the text, reading then moves forward
 * through doc_, and finish() checks that nothing is left. Views of the text point into the slot,
 * so they must not outlive the Document.
 */
#include "json/Document.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

namespace ff::json {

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

Document::Document(std::string_view json) : slot_(&tSlot), ownsSlot_(false), size_(json.size()) {
  if (slot_->inUse) {
    slot_ = new Slot;
    ownsSlot_ = true;
  }
  slot_->inUse = true;
  std::size_t needed = json.size() + simdjson::SIMDJSON_PADDING;
  if (slot_->capacity < needed) {
    // At least doubles, so slowly growing texts seldom reallocate: with 1000 bytes held, a need of
    // 1100 allocates 2000.
    std::size_t capacity = std::max<std::size_t>(needed, slot_->capacity * 2);
    slot_->buffer = std::make_unique<char[]>(capacity);
    slot_->capacity = capacity;
  }
  if (!json.empty()) std::memcpy(slot_->buffer.get(), json.data(), json.size());
  std::memset(slot_->buffer.get() + json.size(), 0, simdjson::SIMDJSON_PADDING);
  auto error = slot_->parser.iterate(slot_->buffer.get(), json.size(), slot_->capacity).get(doc_);
  if (error) {
    // A constructor that throws gets no destructor call, so without this the thread's slot would
    // stay marked as in use.
    release();
    detail::fail(error);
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
  if (auto error = doc_.is_scalar().get(scalar)) detail::fail(error);
  return scalar;
}

Value Document::root() {
  Value v;
  if (auto error = doc_.get_value().get(v)) detail::fail(error);
  return v;
}

void Document::finish() {
  auto location = doc_.current_location();
  // Out of bounds is the good case: reading has passed the last token.
  if (location.error() == simdjson::OUT_OF_BOUNDS) return;
  if (location.error()) detail::fail(location.error());
  throw DecodeError("trailing content after the JSON value");
}

std::size_t Document::offset() {
  const char* at = nullptr;
  if (doc_.current_location().get(at) != simdjson::SUCCESS) return size_;
  return static_cast<std::size_t>(at - slot_->buffer.get());
}

}  // namespace ff::json
