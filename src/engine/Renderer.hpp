#pragma once

#include "engine/Color.hpp"
#include "engine/Geometry.hpp"
#include "engine/RichText.hpp"
#include "engine/Text.hpp"

#include <string>
#include <vector>

namespace ff::engine {

class GameObject;
class Scene;

struct ImageDraw {
  const GameObject* object;
  Rect rect;
  float rotation;       // degrees, counter-clockwise
  std::string sprite;   // resource path; empty: a plain rectangle in `color`
  Color color;
  float alpha;          // product of the canvas groups above
};

struct TextDraw {
  const GameObject* object;
  Rect rect;
  std::vector<TextRun> runs;
  float fontSize;
  TextAlign align;
  float alpha;
};

// What a drawing backend implements (the SDL renderer, an offscreen one for screenshots, or a
// recorder in tests). The scene is walked back to front: parents before children, earlier
// siblings before later ones.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void begin() {}
  virtual void image(const ImageDraw& draw) = 0;
  virtual void text(const TextDraw& draw) = 0;
  virtual void end() {}
};

class SceneRenderer {
 public:
  // Draws every object active in the hierarchy.
  static void draw(const Scene& scene, Renderer& renderer);
};

}  // namespace ff::engine
