#pragma once

#include "engine/Geometry.hpp"
#include "engine/Listeners.hpp"
#include "engine/Selectable.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ff::engine {

// A choice among texts; value() is the index of the chosen one (0 when there are none). A click
// opens the list of options below the box (above it when there is no room below); pressing an
// option chooses it and closes the list, pressing anywhere else closes it.
class Dropdown : public SelectableOf<Dropdown> {
 public:
  static constexpr std::string_view kTypeName = "Dropdown";

  int value() const { return value_; }
  // Chooses an option by index (clamped to the options); the change handlers run when the choice
  // changed.
  void setValue(int index);
  void setValueWithoutNotify(int index);
  const std::vector<std::string>& options() const { return options_; }
  void setOptions(std::vector<std::string> options);
  void addOptions(const std::vector<std::string>& options);
  void clearOptions();
  std::string chosenText() const;

  bool isOpen() const { return open_; }
  void setOpen(bool open) { open_ = open && !options_.empty(); }
  // Where option `index` is drawn and pressed when the list is open, for a box at `box`.
  Rect optionRect(const Rect& box, std::size_t index) const;
  // The option under `point`, if any, for a box at `box`.
  std::optional<std::size_t> optionAt(const Rect& box, Vec2 point) const;

  Listeners<int> onValueChanged;

  void configure(const Settings& settings) override;
  void describe(NodeFacts& facts) const override;
  void onPointerClick(const PointerEvent& event) override;

 private:
  int clampIndex(int index) const;

  std::vector<std::string> options_;
  int value_ = 0;
  bool open_ = false;
};

}  // namespace ff::engine
