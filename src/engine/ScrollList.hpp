#pragma once

#include "engine/Component.hpp"
#include "engine/Geometry.hpp"

namespace ff::engine {

enum class ListLayout { Vertical, Grid };

// Arranges its active children from the top down: one per row (vertical) or in rows of `columns`
// cells (grid), each child centred in a cell of `cellSize` (for vertical lists the child's own
// height is used when no cell height is set), `spacing` between cells, `padding` around them.
// `scroll` moves the content up by that many units. The layout is redone every frame, so rows
// added or hidden by a controller take their place in the same frame's update.
class ScrollList : public ComponentOf<ScrollList> {
 public:
  static constexpr std::string_view kTypeName = "ScrollList";

  ListLayout layout() const { return layout_; }
  float scroll() const { return scroll_; }
  void setScroll(float offset);
  // The height of all rows with spacing and padding.
  float contentHeight() const;
  // Places the children now.
  void arrange();

  void configure(const Settings& settings) override;
  bool wantsUpdate() const override { return true; }
  void update(double) override { arrange(); }
  // Arranging follows the rows' changes, which happen in frames of their own.
  std::optional<double> nextChange() const override { return std::nullopt; }

 private:
  ListLayout layout_ = ListLayout::Vertical;
  Vec2 cellSize_{0, 0};
  float spacing_ = 0;
  float padding_ = 0;
  int columns_ = 1;
  float scroll_ = 0;
};

}  // namespace ff::engine
