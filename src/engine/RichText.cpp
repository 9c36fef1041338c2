/*
 * Splits marked-up text into coloured runs with a stack of open colours, whose top colours the
 * text being gathered. "a<color=#FF0000>b</color>c" gives three runs: base, red, base.
 */
#include "engine/RichText.hpp"

namespace ff::engine {

std::vector<TextRun> RichText::parse(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{base};
  std::string current;
  auto emit = [&] {
    if (current.empty()) return;
    // Neighbouring runs of equal colour are merged, so a tag that changes nothing does not split
    // the text.
    if (!runs.empty() && runs.back().color == stack.back()) {
      runs.back().text += current;
    } else {
      runs.push_back({current, stack.back()});
    }
    current.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const auto close = text.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag.starts_with("color=")) {
          std::string_view value = tag.substr(6);
          // A lone quote is both front and back; without the length check, size() - 2 would wrap
          // around.
          if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
          }
          if (auto color = Color::parse(value)) {
            // Flush first: the gathered text belongs to the old colour.
            emit();
            stack.push_back(*color);
            i = close + 1;
            continue;
          }
        } else if (tag == "/color" && stack.size() > 1) {
          emit();
          stack.pop_back();
          i = close + 1;
          continue;
        }
      }
    }
    current.push_back(text[i]);
    ++i;
  }
  emit();
  return runs;
}

std::string RichText::plain(std::string_view text) {
  std::string out;
  for (const TextRun& run : parse(text, Color{})) out += run.text;
  return out;
}

}  // namespace ff::engine
