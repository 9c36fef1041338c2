#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ff::engine {

// What an object shows, as the automation driver reports it: each component fills the parts it
// has (a text, a sprite, a value with its maximum, whether it takes input, a list of options);
// for a part that several components have, the first component on the object wins.
struct NodeFacts {
  std::optional<std::string> text;
  std::optional<std::string> sprite;
  std::optional<double> value;
  std::optional<double> max;
  std::optional<bool> interactable;
  std::optional<std::vector<std::string>> options;
};

}  // namespace ff::engine
