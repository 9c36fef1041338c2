#pragma once

#include "engine/Listeners.hpp"
#include "engine/Selectable.hpp"

#include <string>

namespace ff::engine {

enum class ContentType { Standard, Password };

// A one-line text entry. The character limit (0: none) counts code points and applies to typed
// and to assigned text alike. A password field shows one "*" per character, also in the driver's
// dump, so the secret never appears on screen or in a transcript.
class InputField : public SelectableOf<InputField> {
 public:
  static constexpr std::string_view kTypeName = "InputField";

  const std::string& text() const { return text_; }
  // Assigns the text (cut to the limit); change handlers run when it differs.
  void setText(std::string_view text);
  // Typed input: appended as far as the limit allows.
  void type(std::string_view typed);
  void backspace();
  // The end of editing (focus lost or Enter): the end-edit handlers get the text.
  void submit() { onEndEdit.invoke("InputField end edit", text_); }

  std::string displayText() const;
  std::size_t characterLimit() const { return characterLimit_; }
  void setCharacterLimit(std::size_t limit) { characterLimit_ = limit; }
  ContentType contentType() const { return contentType_; }
  void setContentType(ContentType type) { contentType_ = type; }
  const std::string& placeholder() const { return placeholder_; }
  // Whether typed text comes here (set by Input); a focused field shows a caret.
  bool isFocused() const { return focused_; }
  void setFocused(bool focused) { focused_ = focused; }

  Listeners<const std::string&> onValueChanged;
  Listeners<const std::string&> onEndEdit;

  void configure(const Settings& settings) override;
  void describe(NodeFacts& facts) const override;

 private:
  std::string text_;
  std::string placeholder_;
  std::size_t characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  bool focused_ = false;
};

}  // namespace ff::engine
