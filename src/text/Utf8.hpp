#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ff::text {

// Texts are UTF-8; limits count code points, never bytes, and never cut a character in half.
// A well-formed sequence is the shortest form of one code point up to U+10FFFF that is not a
// surrogate: overlong forms, surrogates and anything past U+10FFFF are refused by every check here.
class Utf8 {
 public:
  // The length of the well-formed sequence starting at text[i] (1 to 4), or 0 when the bytes there
  // are not one. `codePoint` gets the decoded value when the length is not 0.
  static std::size_t decode(std::string_view text, std::size_t i, char32_t& codePoint);
  // As decode(), for callers that only need the length.
  static std::size_t sequenceLength(std::string_view text, std::size_t i) {
    char32_t ignored;
    return decode(text, i, ignored);
  }
  // Replaces every byte that is not part of a well-formed sequence with U+FFFD.
  static std::string sanitize(std::string_view text);
  // Code points of well-formed UTF-8 text.
  static std::size_t length(std::string_view text);
  // The first `count` code points.
  static std::string_view prefix(std::string_view text, std::size_t count);
  // The text without its last code point.
  static std::string_view dropLast(std::string_view text);
};

}  // namespace ff::text
