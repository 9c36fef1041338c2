/*
 * Checks how coloured runs of text are laid out into lines, without any font: the measuring
 * function passed in counts code points, so a width of 8 means eight characters. Two tests cover
 * wrapping and the last covers a single line that keeps its end visible.
 */
#include "text/Utf8.hpp"
#include "engine/sdl/TextLayout.hpp"

#include <gtest/gtest.h>

namespace ff::engine::sdl {
namespace {

// One unit per code point, so widths are easy to read.
float byCodePoints(std::string_view text) { return static_cast<float>(text::Utf8::length(text)); }

// Joins the runs of each line, dropping colours and positions, so that only the line breaks are
// compared.
std::vector<std::string> lines(const LaidOutText& text) {
  std::vector<std::string> out;
  for (const TextLine& line : text.lines) {
    std::string joined;
    for (const PlacedRun& run : line.runs) joined += run.text;
    out.push_back(joined);
  }
  return out;
}

TEST(TextLayoutTest, WrapsAtWordsBreaksLongWordsAndEndsOverflowWithAnEllipsis) {
  const Color dark{0, 0, 0, 1};
  struct Case {
    const char* text;
    float width;
    int maxLines;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"short", 10, 3, {"short"}},
      {"one two three", 8, 3, {"one two", "three"}},
      {"one two three", 3, 3, {"one", "two", "th\u2026"}},
      {"abcdefghij", 4, 3, {"abcd", "efgh", "ij"}},
      {"first\nsecond", 20, 3, {"first", "second"}},
      {"a very long sentence here", 10, 1, {"a very\u2026"}},
      {"\u00e9t\u00e9 \u00e9t\u00e9", 3, 2, {"\u00e9t\u00e9", "\u00e9t\u00e9"}},
      {"", 10, 2, {""}},
  };
  for (const Case& c : cases) {
    // In "one two three" at width 8, "one two" takes 7 and the next word would make 13, so it
    // wraps. At width 3 the third line is the last allowed, and "three" is cut to two letters plus
    // the ellipsis.
    const auto laid = TextLayout::layOut({TextRun{c.text, dark}}, c.width, c.maxLines, TextFlow::Wrap, byCodePoints);
    EXPECT_EQ(lines(laid), c.expected) << c.text;
    for (const TextLine& line : laid.lines) EXPECT_LE(line.width, c.width) << c.text;
  }
}

TEST(TextLayoutTest, RunsKeepTheirColoursAndPlacesAcrossLines) {
  const Color red{1, 0, 0, 1};
  const Color dark{0, 0, 0, 1};
  const auto laid = TextLayout::layOut({TextRun{"red ", red}, TextRun{"dark words", dark}}, 9, 2, TextFlow::Wrap,
                                       byCodePoints);
  ASSERT_EQ(lines(laid), (std::vector<std::string>{"red dark", "words"}));
  ASSERT_EQ(laid.lines[0].runs.size(), 2u);
  EXPECT_EQ(laid.lines[0].runs[0].color, red);
  EXPECT_FLOAT_EQ(laid.lines[0].runs[1].x, 4);
  EXPECT_EQ(laid.lines[1].runs[0].color, dark);
  // The caret stands after the last line's text: "words" is 5 wide.
  EXPECT_FLOAT_EQ(laid.caretX, 5);
}

TEST(TextLayoutTest, OneLineKeepsItsEndWhereTypingHappens) {
  const Color dark{0, 0, 0, 1};
  // The line break counts as a space, giving 16 characters, of which the last 6 fit.
  const auto laid = TextLayout::layOut({TextRun{"typed a lot\nmore", dark}}, 6, 1, TextFlow::Line, byCodePoints);
  EXPECT_EQ(lines(laid), (std::vector<std::string>{"t more"}));
  EXPECT_FLOAT_EQ(laid.caretX, 6);
}

}  // namespace
}  // namespace ff::engine::sdl
