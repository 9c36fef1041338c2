/*
 * Feeds byte strings to the JSON string writer and compares the quoted result, covering escapes,
 * text that passes through unchanged and malformed UTF-8.
 */
#include "text/JsonString.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ff::text {
namespace {

TEST(JsonString, EscapesWhatJsonNeedsAndReplacesBrokenUtf8) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Each refused byte gets its own U+FFFD: the cut "\xE2\x82" yields two, the surrogate
  // "\xED\xA0\x80" three. The case with a zero byte passes its length, as construction from a
  // plain literal would stop at the zero.
  const Case cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"a\"b", R"("a\"b")"},
      {"back\\slash", R"("back\\slash")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
      {"/<>", R"("/<>")"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xBD", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xBD\""},
      {"bad\xFF", "\"bad\xEF\xBF\xBD\""},
      {"cut\xE2\x82", "\"cut\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"over\xC0\xAF", "\"over\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    // Starting from "[" shows that the text is appended and what was there stays.
    std::string out = "[";
    appendJsonString(out, c.in);
    EXPECT_EQ(out, "[" + c.out) << testing::PrintToString(c.in);
  }
}

}  // namespace
}  // namespace ff::text
