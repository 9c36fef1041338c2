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
  bool mirrorX = false; // a negative accumulated scale flips the picture
  bool mirrorY = false;
};

// How a text fills its rectangle: wrapped at word boundaries with an ellipsis on the last line
// that fits (labels), or one line that shows its end when it is too long (an input field, so the
// caret and the latest typed characters stay in sight).
enum class TextFlow { Wrap, Line };

struct TextDraw {
  const GameObject* object;
  Rect rect;
  std::vector<TextRun> runs;
  float fontSize;       // layout units at scale 1
  TextAlign align;
  float alpha;
  float scale = 1;      // accumulated vertical scale: the font is drawn at fontSize × scale
  TextFlow flow = TextFlow::Wrap;
  bool caret = false;   // a focused input field: a caret after the last character
};

// What a drawing backend implements (the SDL renderer, an offscreen one for screenshots, or a
// recorder in tests). The scene is walked back to front: parents before children, earlier
// siblings before later ones. Clips nest: each one is intersected with the one around it.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void begin() {}
  virtual void image(const ImageDraw& draw) = 0;
  virtual void text(const TextDraw& draw) = 0;
  virtual void pushClip(const Rect&) {}
  virtual void popClip() {}
  virtual void end() {}
};

class SceneRenderer {
 public:
  // Draws every object active in the hierarchy, then the open lists of dropdowns in front of
  // everything else.
  static void draw(const Scene& scene, Renderer& renderer);
};

}  // namespace ff::engine
