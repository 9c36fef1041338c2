/*
 * Turns coloured runs into placed lines by filling LineBuilders greedily and measuring them as
 * they grow. layOut() sends single-line text to layOutLine() and wraps the rest itself, word by
 * word; both end in finish(), which fixes each run's x and the caret. Nothing is kept between
 * calls. The result holds at least one line, even for no runs, so a caret has a line to stand on.
 */
#include "engine/sdl/TextLayout.hpp"

#include "text/Utf8.hpp"

#include <algorithm>

namespace ff::engine::sdl {
namespace {

struct Piece {
  std::string text;
  Color color;
};

// A line under construction: pieces of text with their colours, merged when the colour repeats.
struct LineBuilder {
  std::vector<Piece> pieces;

  bool empty() const { return pieces.empty(); }
  void add(std::string_view text, Color color) {
    if (text.empty()) return;
    if (!pieces.empty() && pieces.back().color == color) {
      pieces.back().text += text;
    } else {
      pieces.push_back({std::string(text), color});
    }
  }
  void trimTrailingSpaces() {
    while (!pieces.empty()) {
      std::string& t = pieces.back().text;
      while (!t.empty() && t.back() == ' ') t.pop_back();
      // A piece of nothing but spaces vanishes and the search goes on in the piece before it,
      // since trailing spaces may span colours.
      if (!t.empty()) return;
      pieces.pop_back();
    }
  }
  TextLine place(const TextLayout::Measure& measure) const {
    TextLine line;
    for (const Piece& p : pieces) {
      const float w = measure(p.text);
      line.runs.push_back({p.text, p.color, line.width, w});
      line.width += w;
    }
    return line;
  }
  float width(const TextLayout::Measure& measure) const {
    float w = 0;
    for (const Piece& p : pieces) w += measure(p.text);
    return w;
  }
};

std::size_t nextCodePoint(std::string_view text, std::size_t i) {
  const std::size_t n = text::Utf8::sequenceLength(text, i);
  // A length of zero counts as one byte, so the loops that step with this always move on.
  return i + (n == 0 ? 1 : n);
}

// Drops code points from the end of the line until it and `suffix` fit in `width`.
void shortenToFit(LineBuilder& line, std::string_view suffix, Color suffixColor, float width,
                  const TextLayout::Measure& measure) {
  const float suffixWidth = measure(suffix);
  while (!line.empty() && line.width(measure) + suffixWidth > width) {
    std::string& t = line.pieces.back().text;
    t = std::string(text::Utf8::dropLast(t));
    if (t.empty()) line.pieces.pop_back();
  }
  line.trimTrailingSpaces();
  // The suffix goes in even when no text is left, so a cut line is marked also in a box narrower
  // than the suffix.
  line.add(suffix, line.empty() ? suffixColor : line.pieces.back().color);
}

LaidOutText finish(std::vector<LineBuilder>& lines, const TextLayout::Measure& measure) {
  LaidOutText out;
  for (const LineBuilder& l : lines) out.lines.push_back(l.place(measure));
  if (!out.lines.empty()) out.caretX = out.lines.back().width;
  return out;
}

LaidOutText layOutLine(const std::vector<TextRun>& runs, float boxWidth, const TextLayout::Measure& measure) {
  LineBuilder line;
  for (const TextRun& run : runs) {
    std::string text = run.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    line.add(text, run.color);
  }
  // Keeps the end: drops code points from the front until it fits.
  while (!line.empty() && line.width(measure) > boxWidth) {
    std::string& t = line.pieces.front().text;
    t.erase(0, nextCodePoint(t, 0));
    if (t.empty()) line.pieces.erase(line.pieces.begin());
  }
  // One line comes out even when nothing fits or there are no runs. Trailing spaces stay, so the
  // caret moves on when a space is typed.
  std::vector<LineBuilder> lines{line};
  return finish(lines, measure);
}

}  // namespace

LaidOutText TextLayout::layOut(const std::vector<TextRun>& runs, float boxWidth, int maxLines, TextFlow flow,
                               const Measure& measure) {
  if (flow == TextFlow::Line) return layOutLine(runs, boxWidth, measure);
  maxLines = std::max(1, maxLines);
  std::vector<LineBuilder> lines(1);
  bool overflow = false;
  auto newLine = [&]() -> bool {
    lines.back().trimTrailingSpaces();
    if (static_cast<int>(lines.size()) == maxLines) {
      // No room for another line: the flag ends the loops below and brings on the ellipsis.
      overflow = true;
      return false;
    }
    lines.emplace_back();
    return true;
  };
  for (const TextRun& run : runs) {
    std::string_view rest = run.text;
    while (!rest.empty() && !overflow) {
      if (rest.front() == '\n') {
        rest.remove_prefix(1);
        newLine();
        continue;
      }
      if (rest.front() == ' ') {
        // Spaces at the start of a line are dropped, so a wrapped line begins with its word.
        if (!lines.back().empty()) lines.back().add(" ", run.color);
        rest.remove_prefix(1);
        continue;
      }
      const std::size_t end = std::min(rest.find(' '), rest.find('\n'));
      std::string_view word = rest.substr(0, end);
      rest.remove_prefix(word.size());
      while (!word.empty() && !overflow) {
        const float used = lines.back().width(measure);
        if (used + measure(word) <= boxWidth) {
          lines.back().add(word, run.color);
          break;
        }
        if (!lines.back().empty() && measure(word) <= boxWidth) {
          if (!newLine()) break;
          // Tries the same word again on the fresh line, where it fits.
          continue;
        }
        // Wider than a whole line: as many characters as fit, the rest on the next line.
        std::size_t cut = 0;
        // In a box of 5 with one unit per character and "ab " already on the line, the word
        // "cdefghij" is cut into "cd", "efghi" and "j".
        while (cut < word.size()) {
          const std::size_t next = nextCodePoint(word, cut);
          if (used + measure(word.substr(0, next)) > boxWidth) break;
          cut = next;
        }
        if (cut == 0 && lines.back().empty()) cut = nextCodePoint(word, 0);  // at least one per line
        lines.back().add(word.substr(0, cut), run.color);
        word.remove_prefix(cut);
        if (!word.empty() && !newLine()) break;
      }
    }
    if (overflow) break;
  }
  if (overflow) {
    // runs.back() exists here, because overflow is set only while a run is being read.
    const Color last = lines.back().empty() ? runs.back().color : lines.back().pieces.back().color;
    shortenToFit(lines.back(), kEllipsis, last, boxWidth, measure);
  }
  lines.back().trimTrailingSpaces();
  return finish(lines, measure);
}

}  // namespace ff::engine::sdl
