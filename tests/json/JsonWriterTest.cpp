/*
 * Pins the exact text Writer produces, since callers chain calls and the writer alone decides on
 * commas, colons and escapes. The cases cover strings with control characters and broken UTF-8,
 * nested containers, and numbers that JSON cannot hold.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "json/Writer.hpp"

namespace ff::json {
namespace {

std::string str(std::string_view text) { return Writer().string(text).take(); }

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharacters) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Each broken UTF-8 byte becomes its own U+FFFD (EF BF BD): the two bytes left of a cut
  // three-byte sequence give two of them. The explicit length 5 keeps the text after the embedded
  // NUL.
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"a\"b", R"("a\"b")"},
      {"back\\slash", R"("back\\slash")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x01\x1f", R"("\u0001\u001f")"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xBD", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xBD\""},
      {"bad\xFF", "\"bad\xEF\xBF\xBD\""},
      {"cut\xE2\x82", "\"cut\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"/<>", R"("/<>")"},
  };
  for (const auto& c : cases) EXPECT_EQ(str(c.in), c.out);
}

TEST(JsonWriter, PlacesCommasAndColons) {
  Writer w;
  w.beginObject()
      .key("a").number(1)
      .key("b").beginArray().number(1).string("x").null().boolean(true).beginObject().endObject().endArray()
      .key("c").beginObject().key("d").boolean(false).endObject()
      .key("e").raw(R"({"r":1})")
      .key("f").raw("")
      .endObject();
  // Empty raw text is written as null, so "f" still has a value and the object stays valid JSON.
  EXPECT_EQ(w.str(), R"({"a":1,"b":[1,"x",null,true,{}],"c":{"d":false},"e":{"r":1},"f":null})");
}

TEST(JsonWriter, NumbersInShortestRoundTripForm) {
  struct Case {
    float in;
    const char* out;
  };
  // Floats need their own shortest form: 0.1f widened to double would print as
  // 0.10000000149011612.
  const Case cases[] = {{1234.5f, "1234.5"}, {10.0f, "10"}, {2.5f, "2.5"}, {0.1f, "0.1"}, {-0.0f, "-0"}, {1e-7f, "1e-07"}};
  for (const auto& c : cases) EXPECT_EQ(Writer().number(c.in).take(), c.out);
  EXPECT_EQ(Writer().number(0.1).take(), "0.1");
  EXPECT_EQ(Writer().number(-7).take(), "-7");
  EXPECT_EQ(Writer().number(std::numeric_limits<std::int64_t>::min()).take(), "-9223372036854775808");
  EXPECT_EQ(Writer().number(std::numeric_limits<float>::infinity()).take(), "null");
  EXPECT_EQ(Writer().number(std::numeric_limits<double>::quiet_NaN()).take(), "null");
  // Digits pass through as text, so values beyond 64 bits keep every digit; text that is not an
  // integer becomes 0.
  EXPECT_EQ(Writer().integerText("-123456789012345678901234567890").take(), "-123456789012345678901234567890");
  EXPECT_EQ(Writer().integerText("12a").take(), "0");
}

}  // namespace
}  // namespace ff::json
