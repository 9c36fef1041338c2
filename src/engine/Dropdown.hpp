#pragma once

#include "engine/Listeners.hpp"
#include "engine/Selectable.hpp"

#include <string>
#include <vector>

namespace ff::engine {

// A choice among texts; value() is the index of the chosen one (0 when there are none).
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

  Listeners<int> onValueChanged;

  void configure(const Settings& settings) override;
  void describe(NodeFacts& facts) const override;

 private:
  int clampIndex(int index) const;

  std::vector<std::string> options_;
  int value_ = 0;
};

}  // namespace ff::engine
