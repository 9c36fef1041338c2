#pragma once

#include "engine/Geometry.hpp"

namespace ff::engine {

struct PointerEvent {
  Vec2 position;  // layout units, origin at the centre of the screen, y up
  Rect target;    // where the receiving object is on screen
};

// Receives the pointer events of its object: enter and leave as the pointer moves over it, down
// and up, and a click when down and up both land on it. While the pointer is held down after a
// down on the object, every move is also a drag on it, wherever the pointer is.
class PointerHandler {
 public:
  virtual void onPointerEnter(const PointerEvent&) {}
  virtual void onPointerLeave(const PointerEvent&) {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onPointerDrag(const PointerEvent&) {}

 protected:
  ~PointerHandler() = default;
};

}  // namespace ff::engine
