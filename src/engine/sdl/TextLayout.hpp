#pragma once

#include "engine/Color.hpp"
#include "engine/Renderer.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ff::engine::sdl {

// A stretch of one colour on one line, placed from the line's left edge.
struct PlacedRun {
  std::string text;
  Color color;
  float x;
  float width;
};

struct TextLine {
  std::vector<PlacedRun> runs;
  float width = 0;
};

struct LaidOutText {
  std::vector<TextLine> lines;
  float caretX = 0;  // after the last character of the last line
};

// Breaks rich-text runs into lines that fit a box, in whatever unit `measure` answers (pixels of
// one font). Wrap: words move to the next line when they do not fit (a word wider than the box
// is broken between characters), "\n" starts a line, and when more lines are needed than fit, the
// last one that fits ends in "…". Line: one line; newlines read as spaces, and a text too wide
// keeps its end, which is where typing happens.
class TextLayout {
 public:
  using Measure = std::function<float(std::string_view)>;
  static LaidOutText layOut(const std::vector<TextRun>& runs, float boxWidth, int maxLines, TextFlow flow,
                            const Measure& measure);
  static constexpr std::string_view kEllipsis = "\u2026";
};

}  // namespace ff::engine::sdl
