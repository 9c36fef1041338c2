/*
 * Keeps the field's text sanitized and within the character limit, and tells the value-changed
 * handlers after a change. Assigned and typed text pass the same clean-up and cut, then replace or
 * extend what is held. Configuration goes through the same assignment, and the shown text is
 * worked out on request.
 */
#include "engine/InputField.hpp"

#include "engine/LayoutError.hpp"
#include "text/Utf8.hpp"

namespace ff::engine {

void InputField::setText(std::string_view text) {
  std::string clean = text::Utf8::sanitize(text);
  if (characterLimit_ > 0) clean = std::string(text::Utf8::prefix(clean, characterLimit_));
  if (clean == text_) return;
  text_ = std::move(clean);
  onValueChanged.invoke("InputField value changed", text_);
}

void InputField::type(std::string_view typed) {
  std::string clean = text::Utf8::sanitize(typed);
  if (characterLimit_ > 0) {
    const std::size_t used = text::Utf8::length(text_);
    // Lowering the limit does not cut text already held, so it can be over the limit here;
    // returning also keeps the unsigned subtraction below from wrapping.
    if (used >= characterLimit_) return;
    // Only the unused room is filled: with a limit of 5 and 3 code points held, typing "abcd" adds
    // "ab".
    clean = std::string(text::Utf8::prefix(clean, characterLimit_ - used));
  }
  if (clean.empty()) return;
  text_ += clean;
  onValueChanged.invoke("InputField value changed", text_);
}

void InputField::backspace() {
  if (text_.empty()) return;
  text_ = std::string(text::Utf8::dropLast(text_));
  onValueChanged.invoke("InputField value changed", text_);
}

std::string InputField::displayText() const {
  if (contentType_ == ContentType::Password) return std::string(text::Utf8::length(text_), '*');
  return text_;
}

void InputField::configure(const Settings& settings) {
  configureSelectable(settings);
  const int limit = settings.integer("characterLimit", 0);
  if (limit < 0) throw LayoutError(settings.where() + ": setting \"characterLimit\": must not be negative");
  characterLimit_ = static_cast<std::size_t>(limit);
  const std::string type = settings.text("contentType", "standard");
  if (type == "password") {
    contentType_ = ContentType::Password;
  } else if (type != "standard") {
    throw LayoutError(settings.where() + ": setting \"contentType\": expected standard or password");
  }
  placeholder_ = settings.text("placeholder");
  // Comes last so that the limit read above already cuts the configured text.
  setText(settings.text("text"));
}

void InputField::describe(NodeFacts& facts) const {
  Selectable::describe(facts);
  if (!facts.text) facts.text = displayText();
}

}  // namespace ff::engine
