/*
 * Composes position and scale down the parent chain to find where objects lie; rotation takes no
 * part. placementOf climbs to the root and applies child() on the way back, matching a walk that
 * carries placements downwards.
 */
#include "engine/ScreenSpace.hpp"

#include "engine/GameObject.hpp"

#include <cmath>

namespace ff::engine {

Placement ScreenSpace::child(const Placement& parent, const Transform& t) {
  return Placement{
      {parent.centre.x + parent.scale.x * t.position.x, parent.centre.y + parent.scale.y * t.position.y},
      {parent.scale.x * t.scale.x, parent.scale.y * t.scale.y}};
}

Rect ScreenSpace::rect(const Placement& p, const Transform& t) {
  return Rect{p.centre, {std::abs(p.scale.x * t.size.x) / 2, std::abs(p.scale.y * t.size.y) / 2}};
}

Placement ScreenSpace::placementOf(const GameObject& object) {
  const Placement parent = object.parent() ? placementOf(*object.parent()) : Placement{};
  return child(parent, object.transform());
}

Rect ScreenSpace::rectOf(const GameObject& object) {
  return rect(placementOf(object), object.transform());
}

// Pixel (0, 0) at the default size becomes (-960, 540).
Vec2 ScreenSpace::fromPixels(Vec2 pixels, Vec2 logical) {
  return {pixels.x - logical.x / 2, logical.y / 2 - pixels.y};
}

}  // namespace ff::engine
