#pragma once

#include "engine/Renderer.hpp"
#include "engine/sdl/FontLibrary.hpp"
#include "engine/sdl/SdlHandles.hpp"
#include "engine/sdl/TextLayout.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace ff::engine::sdl {

// Draws texts with SDL_ttf. Each stretch of text is rendered once in its colour at its pixel size
// (so drawing it is a plain blended copy, which SDL's software renderer does fastest), and each
// text's line breaking is kept, so a screen of unchanged labels costs
// only copies. Entries not drawn for a while are dropped, so texts that change every frame (a
// countdown) do not pile up.
class TextPainter {
 public:
  TextPainter(SDL_Renderer* renderer, FontLibrary& fonts);

  // `pixelScale`: output pixels per layout unit, so glyphs are rendered at the size they are shown.
  void draw(const TextDraw& draw, float pixelScale, bool caretVisible);
  void endFrame();
  std::size_t cachedTextures() const { return glyphs_.size(); }

  static constexpr std::uint64_t kKeepFrames = 600;

 private:
  struct Glyphs {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    std::uint64_t used = 0;
  };
  struct Layout {
    LaidOutText text;
    std::uint64_t used = 0;
  };
  const Glyphs* glyphs(TTF_Font* font, int size, const std::string& text, SDL_Color color);
  const LaidOutText& layout(const TextDraw& draw, TTF_Font* font, int size, float boxWidth, int maxLines);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  std::unordered_map<std::string, Glyphs> glyphs_;
  std::unordered_map<std::string, Layout> layouts_;
  std::uint64_t frame_ = 0;
};

}  // namespace ff::engine::sdl
