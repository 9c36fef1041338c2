#pragma once

#include "engine/Component.hpp"

namespace ff::engine {

// Opacity for an object and everything below it; it can also turn input off for the subtree
// (`interactable`) or let the pointer pass through it (`blocksClicks` false).
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  static constexpr std::string_view kTypeName = "CanvasGroup";

  float alpha() const { return alpha_; }
  void setAlpha(float alpha) { alpha_ = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha; }
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  bool blocksClicks() const { return blocksClicks_; }
  void setBlocksClicks(bool blocks) { blocksClicks_ = blocks; }

  void configure(const Settings& settings) override;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksClicks_ = true;
};

}  // namespace ff::engine
