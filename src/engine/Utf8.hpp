#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ff::engine {

// Texts are UTF-8; limits count code points, never bytes, and never cut a character in half.
class Utf8 {
 public:
  // The length of the well-formed sequence starting at text[i] (1 to 4), or 0 when the bytes
  // there are not one (no overlong forms, no surrogates, nothing past U+10FFFF).
  static std::size_t sequenceLength(std::string_view text, std::size_t i);
  // Replaces every byte that is not part of a well-formed sequence with U+FFFD.
  static std::string sanitize(std::string_view text);
  // Code points of well-formed UTF-8 text.
  static std::size_t length(std::string_view text);
  // The first `count` code points.
  static std::string_view prefix(std::string_view text, std::size_t count);
  // The text without its last code point.
  static std::string_view dropLast(std::string_view text);
};

}  // namespace ff::engine
