#pragma once

#include "engine/Geometry.hpp"

namespace ff::engine {

class GameObject;

// Where an object is on screen: its centre and the product of the scales above it and its own.
struct Placement {
  Vec2 centre;
  Vec2 scale{1, 1};
};

// The geometry hit testing and drawing share. The screen's origin is its centre, y up, in layout
// units (1920 × 1080 for the whole screen); a root object is placed relative to that origin.
class ScreenSpace {
 public:
  static Placement child(const Placement& parent, const Transform& transform);
  static Rect rect(const Placement& placement, const Transform& transform);
  // The on-screen rectangle of one object, walking up its parents.
  static Rect rectOf(const GameObject& object);
  static Placement placementOf(const GameObject& object);
  // From window pixels (origin top left, y down) of a window showing `logical` layout units.
  static Vec2 fromPixels(Vec2 pixels, Vec2 logical = {1920, 1080});
};

}  // namespace ff::engine
