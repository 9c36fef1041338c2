#include "text/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ff::text {
namespace {

// Every way a sequence can be malformed, next to the well-formed sequences at each boundary.
TEST(Utf8, AcceptsShortestFormsUpToU10FFFFAndNothingElse) {
  struct Case {
    std::string bytes;
    std::size_t length;    // of the sequence at byte 0, 0 when it is refused
    char32_t codePoint;
  };
  const Case cases[] = {
      {"A", 1, U'A'},
      {std::string("\0", 1), 1, 0},
      {"\x7F", 1, 0x7F},
      {"\xC2\x80", 2, 0x80},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"\xED\x9F\xBF", 3, 0xD7FF},
      {"\xEE\x80\x80", 3, 0xE000},
      {"\xEF\xBF\xBD", 3, 0xFFFD},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      // Overlong forms of "/", U+07FF and U+FFFF.
      {"\xC0\xAF", 0, 0},
      {"\xC1\xBF", 0, 0},
      {"\xE0\x9F\xBF", 0, 0},
      {"\xF0\x8F\xBF\xBF", 0, 0},
      // Surrogates, high and low.
      {"\xED\xA0\x80", 0, 0},
      {"\xED\xBF\xBF", 0, 0},
      // Past U+10FFFF, and lead bytes that can only start such values.
      {"\xF4\x90\x80\x80", 0, 0},
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xF8\x88\x80\x80\x80", 0, 0},
      {"\xFF", 0, 0},
      // A continuation byte alone, a cut sequence, a sequence broken by ASCII.
      {"\x80", 0, 0},
      {"\xE2\x82", 0, 0},
      {"\xE2\x28\xA1", 0, 0},
  };
  for (const auto& c : cases) {
    char32_t codePoint = 0xDEAD;
    EXPECT_EQ(Utf8::decode(c.bytes, 0, codePoint), c.length) << testing::PrintToString(c.bytes);
    EXPECT_EQ(Utf8::sequenceLength(c.bytes, 0), c.length) << testing::PrintToString(c.bytes);
    if (c.length == 0) {
      EXPECT_EQ(Utf8::sanitize(c.bytes).substr(0, 3), "\xEF\xBF\xBD") << "a refused lead byte is replaced";
    } else {
      EXPECT_EQ(codePoint, c.codePoint) << testing::PrintToString(c.bytes);
      EXPECT_EQ(Utf8::sanitize(c.bytes), c.bytes);
    }
  }
}

TEST(Utf8, SanitizeReplacesEachBadByteAndKeepsTheRest) {
  EXPECT_EQ(Utf8::sanitize("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(Utf8::sanitize("a\xC0\xAF" "b"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
  EXPECT_EQ(Utf8::sanitize("cut\xE2\x82"), "cut\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Utf8::sanitize("\xED\xA0\x80!"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!");
}

TEST(Utf8, CountsAndCutsByCodePoints) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\xBD";  // a é € 🌽
  EXPECT_EQ(Utf8::length(text), 4u);
  EXPECT_EQ(Utf8::prefix(text, 0), "");
  EXPECT_EQ(Utf8::prefix(text, 2), "a\xC3\xA9");
  EXPECT_EQ(Utf8::prefix(text, 9), text);
  EXPECT_EQ(Utf8::dropLast(text), "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(Utf8::dropLast("a"), "");
  EXPECT_EQ(Utf8::dropLast(""), "");
}

}  // namespace
}  // namespace ff::text
