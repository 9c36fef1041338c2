#pragma once

#include "engine/Color.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ff::engine {

// A stretch of text in one colour.
struct TextRun {
  std::string text;
  Color color;
};

// Rich text: <color=#RRGGBB>…</color> and <color=name>…</color>, nested. Anything that is not a
// well-formed colour tag is shown as written.
class RichText {
 public:
  static std::vector<TextRun> parse(std::string_view text, Color base);
  // The text without its colour tags.
  static std::string plain(std::string_view text);
};

}  // namespace ff::engine
