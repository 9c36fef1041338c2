#pragma once

namespace ff::engine {

struct Vec2 {
  float x = 0;
  float y = 0;
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
  bool operator==(const Vec3&) const = default;
};

// An axis-aligned rectangle in layout units, y pointing up, given by its centre and half extents.
struct Rect {
  Vec2 centre;
  Vec2 half;
  bool contains(Vec2 p) const {
    return p.x >= centre.x - half.x && p.x <= centre.x + half.x && p.y >= centre.y - half.y &&
           p.y <= centre.y + half.y;
  }
  float width() const { return 2 * half.x; }
  float height() const { return 2 * half.y; }
};

// Where an object sits relative to its parent: `position` is the offset of its centre from the
// parent's centre in the parent's units, `size` its width and height in its own units, `scale`
// multiplies its size and everything below it, `rotation` (degrees, counter-clockwise about the
// axis facing the viewer) is drawn but ignored by hit testing.
struct Transform {
  Vec3 position;
  Vec2 size{100, 100};
  Vec3 scale{1, 1, 1};
  float rotation = 0;
};

}  // namespace ff::engine
