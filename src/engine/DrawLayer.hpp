#pragma once

#include "engine/Component.hpp"

#include <string>

namespace ff::engine {

class GameObject;

// Lifts an object and everything below it out of the hierarchy's drawing order: with
// `overrideSorting`, the subtree is drawn after the rest of the scene, layers of a lower
// `sortingOrder` first (layers of one order in hierarchy order), and the pointer finds it in
// front in the same order, so a small icon on one plot stays on top of the next plot's crop.
// `receivesClicks` false takes the subtree out of hit testing. There is one sorting layer,
// "Default"; its name is kept for what the layout asked.
class DrawLayer : public ComponentOf<DrawLayer> {
 public:
  static constexpr std::string_view kTypeName = "DrawLayer";

  bool overrideSorting() const { return overrideSorting_; }
  void setOverrideSorting(bool override) { overrideSorting_ = override; }
  const std::string& sortingLayer() const { return sortingLayer_; }
  void setSortingLayer(std::string layer) { sortingLayer_ = std::move(layer); }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  bool receivesClicks() const { return receivesClicks_; }
  void setReceivesClicks(bool receives) { receivesClicks_ = receives; }

  // True when this object starts a layer of its own.
  static const DrawLayer* startedBy(const GameObject& object);

  void configure(const Settings& settings) override;

 private:
  bool overrideSorting_ = true;
  std::string sortingLayer_ = "Default";
  int sortingOrder_ = 0;
  bool receivesClicks_ = true;
};

}  // namespace ff::engine
