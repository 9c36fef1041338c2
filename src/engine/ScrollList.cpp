/*
 * Positions a list's active children in its own coordinates, where y points up and the origin is
 * the centre. contentHeight() and arrange() step through the same rows with the same sizes and
 * gaps, so a change to one needs the other, or the scroll limit drifts from what is shown.
 * setScroll() only stores the offset; rows move at the next arrange().
 */
#include "engine/ScrollList.hpp"

#include "engine/GameObject.hpp"
#include "engine/LayoutError.hpp"
#include "engine/Settings.hpp"

#include <algorithm>

namespace ff::engine {

void ScrollList::configure(const Settings& settings) {
  const std::string layout = settings.text("layout", "vertical");
  if (layout == "grid") {
    layout_ = ListLayout::Grid;
  } else if (layout != "vertical") {
    throw LayoutError(settings.where() + ": setting \"layout\": expected vertical or grid");
  }
  cellSize_ = settings.vec2("cellSize", cellSize_);
  spacing_ = settings.number("spacing", spacing_);
  padding_ = settings.number("padding", padding_);
  columns_ = settings.integer("columns", columns_);
  if (columns_ < 1) throw LayoutError(settings.where() + ": setting \"columns\": must be at least 1");
}

void ScrollList::setScroll(float offset) {
  const float viewport = gameObject().transform().size.y;
  // Content 900 high in a list 600 high can scroll from 0 to 300; content that fits stays at 0.
  scroll_ = std::clamp(offset, 0.0f, std::max(0.0f, contentHeight() - viewport));
}

float ScrollList::contentHeight() const {
  const GameObject& list = gameObject();
  float height = 2 * padding_;
  int cells = 0;
  for (std::size_t i = 0; i < list.childCount(); ++i) {
    const GameObject& row = list.child(i);
    if (!row.activeSelf()) continue;
    if (layout_ == ListLayout::Vertical) {
      height += (cellSize_.y > 0 ? cellSize_.y : row.transform().size.y * row.transform().scale.y);
      // Gaps lie between rows, so the first adds none.
      if (cells > 0) height += spacing_;
    }
    ++cells;
  }
  if (layout_ == ListLayout::Grid && cells > 0) {
    // Rounds up: 7 cells in 3 columns take 3 rows.
    const int rows = (cells + columns_ - 1) / columns_;
    height += rows * cellSize_.y + (rows - 1) * spacing_;
  }
  return height;
}

void ScrollList::arrange() {
  GameObject& list = gameObject();
  const Vec2 size = list.transform().size;
  float top = size.y / 2 - padding_ + scroll_;
  int cell = 0;
  for (std::size_t i = 0; i < list.childCount(); ++i) {
    GameObject& row = list.child(i);
    if (!row.activeSelf()) continue;
    Vec3& position = row.transform().position;
    if (layout_ == ListLayout::Vertical) {
      const float height =
          cellSize_.y > 0 ? cellSize_.y : row.transform().size.y * row.transform().scale.y;
      position.x = 0;
      position.y = top - height / 2;
      top -= height + spacing_;
    } else {
      const int column = cell % columns_;
      const int line = cell / columns_;
      const float width = columns_ * cellSize_.x + (columns_ - 1) * spacing_;
      // The block of columns is centred: three cells 100 wide with spacing 10 span 320, putting
      // their centres at -110, 0 and 110.
      position.x = -width / 2 + cellSize_.x / 2 + column * (cellSize_.x + spacing_);
      position.y = top - cellSize_.y / 2 - line * (cellSize_.y + spacing_);
    }
    ++cell;
  }
}

}  // namespace ff::engine
