/*
 * Loads a label's look from its settings, keeping the present colour and font size where none is
 * given, and reports its text.
 */
#include "engine/Text.hpp"

#include "engine/LayoutError.hpp"
#include "engine/Settings.hpp"

namespace ff::engine {

void Text::configure(const Settings& settings) {
  text_ = settings.text("text");
  color_ = settings.color("color", color_);
  fontSize_ = settings.number("fontSize", fontSize_);
  const std::string align = settings.text("align", "center");
  if (align == "left") {
    align_ = TextAlign::Left;
  } else if (align == "right") {
    align_ = TextAlign::Right;
  } else if (align == "center") {
    align_ = TextAlign::Center;
  } else {
    throw LayoutError(settings.where() + ": setting \"align\": expected left, center or right");
  }
}

void Text::describe(NodeFacts& facts) const {
  // Text already supplied by another component stays; this one only fills a gap.
  if (!facts.text) facts.text = text_;
}

}  // namespace ff::engine
