#pragma once

#include "engine/Behaviour.hpp"

namespace ff {

// A double-click guard for the standard button on the same object: BlockClick() turns the button
// off and back on after `doubleClickThreshold` seconds. The game does not connect it to clicks,
// so a button carrying it behaves as a plain button.
class BlockDoubleClick final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "BlockDoubleClick";

  float doubleClickThreshold = 1;

  void BlockClick();

  void configure(const engine::Settings& settings) override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace ff
