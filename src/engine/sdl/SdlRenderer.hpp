#pragma once

#include "engine/Renderer.hpp"
#include "engine/ScaleQuality.hpp"
#include "engine/sdl/TextPainter.hpp"
#include "engine/sdl/TextureCache.hpp"
#include "engine/sdl/TurnedCopies.hpp"

#include <vector>

namespace ff::engine::sdl {

// The drawing backend on an SDL renderer, the same for the window and the offscreen picture:
// pictures stretched to their rectangles with tint, opacity, rotation and mirroring; plain
// rectangles; texts; the clips of scroll lists; and for a sprite with no picture a magenta
// placeholder with a dark frame and the sprite's name, so a missing file shows where it is.
class SdlRenderer : public Renderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, TextureCache& textures, TextPainter& texts);

  // Output pixels per layout unit and whether a focused field's caret is in its visible half.
  void setFrame(float pixelScale, bool caretVisible);
  // How pictures drawn at another size or turned are filtered, from the next picture on.
  void setScaleQuality(ScaleQuality quality) { quality_ = quality; }

  void begin() override;
  void image(const ImageDraw& draw) override;
  void text(const TextDraw& draw) override;
  void pushClip(const Rect& rect) override;
  void popClip() override;
  void end() override;

  static constexpr Color kPlaceholder{1, 0, 1, 1};  // #FF00FF
  static constexpr Color kFrame{0.169f, 0.176f, 0.259f, 1};

 private:
  void fill(const SDL_FRect& rect, Color color, float alpha, float rotation);
  void placeholder(const ImageDraw& draw, const SDL_FRect& rect);
  // Draws a turned copy made by TurnedCopies; false when SDL has to turn it itself.
  bool turned(SDL_Texture* texture, const SDL_Surface* source, std::uint64_t generation, const SDL_FRect& rect,
              float rotation, int flip, Color color, float alpha);

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  TextPainter& texts_;
  float pixelScale_ = 1;
  bool caretVisible_ = true;
  bool software_ = false;
  ScaleQuality quality_ = ScaleQuality::Linear;
  bool ownTurns_ = false;  // software, one pixel per unit, no offset: this frame turns its own copies
  TurnedCopies turnedCopies_;
  std::vector<SDL_Rect> clips_;
};

}  // namespace ff::engine::sdl
