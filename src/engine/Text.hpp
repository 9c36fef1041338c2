#pragma once

#include "engine/Color.hpp"
#include "engine/Component.hpp"
#include "engine/RichText.hpp"

#include <string>

namespace ff::engine {

enum class TextAlign { Left, Center, Right };

// A label. Its text may carry rich-text colour tags (see RichText); text() is the text as set.
class Text : public ComponentOf<Text> {
 public:
  static constexpr std::string_view kTypeName = "Text";

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  std::string plainText() const { return RichText::plain(text_); }
  std::vector<TextRun> runs() const { return RichText::parse(text_, color_); }
  const Color& color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) { fontSize_ = size; }
  TextAlign align() const { return align_; }

  void configure(const Settings& settings) override;
  void describe(NodeFacts& facts) const override;

 private:
  std::string text_;
  Color color_{0.169f, 0.176f, 0.259f, 1};  // the game's dark text colour, #2B2D42
  float fontSize_ = 32;
  TextAlign align_ = TextAlign::Center;
};

}  // namespace ff::engine
