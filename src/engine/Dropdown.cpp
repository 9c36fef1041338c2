/*
 * Keeps a list of options, a chosen index and an open flag in step, and works out where the open
 * list lies. Index changes pass through one clamp, so the choice stays inside the options, or at 0
 * when there are none. Only setValue() runs the change handlers; replacing or clearing the options
 * can move the index silently.
 */
#include "engine/Dropdown.hpp"

#include <algorithm>

namespace ff::engine {

int Dropdown::clampIndex(int index) const {
  if (options_.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::setValue(int index) {
  const int next = clampIndex(index);
  // Compared after clamping: with three options and the last one chosen, asking for 9 gives 2 and
  // no handler runs.
  if (next == value_) return;
  value_ = next;
  onValueChanged.invoke("Dropdown value changed", value_);
}

void Dropdown::setValueWithoutNotify(int index) { value_ = clampIndex(index); }

void Dropdown::setOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  // The old index is kept where it still fits; going from five options to two turns 4 into 1.
  value_ = clampIndex(value_);
  if (options_.empty()) open_ = false;
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
}

void Dropdown::clearOptions() {
  options_.clear();
  value_ = 0;
  open_ = false;
}

Rect Dropdown::optionRect(const Rect& box, std::size_t index) const {
  // Rows as tall as the box; the list goes upwards when it would leave the bottom of the screen.
  constexpr float kScreenBottom = -540;
  const float row = box.height();
  // The bottom edge of the whole list if it hung downwards. A box 40 high centred at y -400 with
  // four options would reach -580, below the screen, so the list goes up and option 0 is centred
  // at -360.
  const float below = box.centre.y - box.half.y - row * static_cast<float>(options_.size());
  const float direction = below < kScreenBottom ? 1.0f : -1.0f;
  const float step = static_cast<float>(index + 1) * row;
  return Rect{{box.centre.x, box.centre.y + direction * step}, box.half};
}

std::optional<std::size_t> Dropdown::optionAt(const Rect& box, Vec2 point) const {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (optionRect(box, i).contains(point)) return i;
  }
  return std::nullopt;
}

void Dropdown::onPointerClick(const PointerEvent&) {
  if (acceptsInput()) setOpen(!open_);
}

std::string Dropdown::chosenText() const {
  return options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)];
}

void Dropdown::configure(const Settings& settings) {
  configureSelectable(settings);
  options_ = settings.texts("options");
  // The options must be in place first, because the clamp depends on how many there are.
  value_ = clampIndex(settings.integer("value", 0));
}

void Dropdown::describe(NodeFacts& facts) const {
  Selectable::describe(facts);
  facts.value = value_;
  facts.options = options_;
  // The chosen text is only a fallback for when the base class has reported none.
  if (!facts.text) facts.text = chosenText();
}

}  // namespace ff::engine
