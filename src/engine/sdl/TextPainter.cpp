/*
 * Draws a text in three stages: draw() works out the pixel size and the box, layout() breaks the
 * runs into lines, and glyphs() supplies a texture for each placed run, which is copied to the
 * renderer. Fonts, measuring and textures work in output pixels while SDL receives layout units,
 * so draw() divides by pixelScale on the way out. Both caches are stamped with frame_ on use;
 * endFrame() has to be called once a frame to move that clock and sweep out old entries.
 */
#include "engine/sdl/TextPainter.hpp"

#include "log/Log.hpp"
#include "engine/sdl/Display.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace ff::engine::sdl {
namespace {

Uint8 channel(float value) {
  return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::string layoutKey(const TextDraw& draw, int size, float boxWidth, int maxLines) {
  std::string key = fmt::format("{}|{}|{}|{}|", size, static_cast<int>(boxWidth), maxLines,
                                draw.flow == TextFlow::Line ? 'l' : 'w');
  for (const TextRun& run : draw.runs) {
    key += fmt::format("{:02x}{:02x}{:02x}{:02x}", channel(run.color.r), channel(run.color.g),
                       channel(run.color.b), channel(run.color.a));
    key += run.text;
    // Ends the run's text, so that text which happens to look like a colour is not taken for the
    // start of the next run.
    key += '\x1f';
  }
  return key;
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

const TextPainter::Glyphs* TextPainter::glyphs(TTF_Font* font, int size, const std::string& text, SDL_Color color) {
  // Alpha is left out: glyphs are made opaque and draw() sets the opacity, so a fading text keeps
  // its textures.
  std::string key = fmt::format("{}|{:02x}{:02x}{:02x}|{}", size, color.r, color.g, color.b, text);
  auto it = glyphs_.find(key);
  if (it == glyphs_.end()) {
    Glyphs made;
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255}));
    if (surface) {
      made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      made.width = surface->w;
      made.height = surface->h;
    }
    if (!made.texture) log::warnf("cannot draw the text \"{}\": {}", text, SDL_GetError());
    // A failed rendering is stored with a null texture, so the warning is not repeated while the
    // entry stays in use.
    it = glyphs_.emplace(std::move(key), std::move(made)).first;
  }
  it->second.used = frame_;
  return it->second.texture ? &it->second : nullptr;
}

const LaidOutText& TextPainter::layout(const TextDraw& draw, TTF_Font* font, int size, float boxWidth,
                                       int maxLines) {
  std::string key = layoutKey(draw, size, boxWidth, maxLines);
  auto it = layouts_.find(key);
  if (it == layouts_.end()) {
    auto measure = [font](std::string_view text) -> float {
      if (text.empty()) return 0;
      int w = 0;
      int h = 0;
      // Copied because a string_view need not end in the zero that SDL_ttf looks for.
      TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h);
      return static_cast<float>(w);
    };
    it = layouts_.emplace(std::move(key), Layout{TextLayout::layOut(draw.runs, boxWidth, maxLines, draw.flow, measure)})
             .first;
  }
  it->second.used = frame_;
  return it->second.text;
}

void TextPainter::draw(const TextDraw& draw, float pixelScale, bool caretVisible) {
  const bool hasText = std::any_of(draw.runs.begin(), draw.runs.end(), [](const TextRun& r) { return !r.text.empty(); });
  if ((!hasText && !draw.caret) || draw.alpha <= 0) return;
  const int size = static_cast<int>(std::lround(draw.fontSize * draw.scale * pixelScale));
  if (size < 1) return;
  TTF_Font* font = fonts_.font(size);
  if (font == nullptr) return;
  const float boxWidth = draw.rect.width() * pixelScale;
  const float boxHeight = draw.rect.height() * pixelScale;
  const int lineSkip = std::max(1, TTF_FontLineSkip(font));
  // Whole lines only, but at least one: 50 pixels at 20 a line hold 2.
  const int maxLines = std::max(1, static_cast<int>(boxHeight / static_cast<float>(lineSkip)));
  const LaidOutText& text = layout(draw, font, size, boxWidth, maxLines);

  const float left = draw.rect.centre.x - draw.rect.half.x + Display::kLogicalWidth / 2.0f;
  // The layout's y counts upwards from the middle of the screen, SDL's downwards from the top: a
  // centre of 50 and a half height of 20 put the top 70 units above the middle.
  const float top = Display::kLogicalHeight / 2.0f - draw.rect.centre.y - draw.rect.half.y;
  const float blockHeight = static_cast<float>(lineSkip) * static_cast<float>(text.lines.size());
  // Centres the block: two lines of 20 in 60 pixels leave 10 above them, which at a pixelScale of
  // 2 is 5 units.
  const float firstLine = top + (boxHeight - blockHeight) / 2 / pixelScale;
  float lastLineX = left;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const TextLine& line = text.lines[i];
    float lineX = 0;
    if (draw.align == TextAlign::Center) lineX = (boxWidth - line.width) / 2;
    if (draw.align == TextAlign::Right) lineX = boxWidth - line.width;
    lastLineX = left + lineX / pixelScale;
    const float y = firstLine + static_cast<float>(i) * static_cast<float>(lineSkip) / pixelScale;
    for (const PlacedRun& run : line.runs) {
      const SDL_Color color{channel(run.color.r), channel(run.color.g), channel(run.color.b), 255};
      const Glyphs* g = run.text.empty() ? nullptr : glyphs(font, size, run.text, color);
      if (g == nullptr) continue;
      // Set before every copy, because texts of different opacity share the texture.
      SDL_SetTextureAlphaMod(g->texture.get(), channel(run.color.a * draw.alpha));
      const SDL_FRect dst{lastLineX + run.x / pixelScale, y, static_cast<float>(g->width) / pixelScale,
                          static_cast<float>(g->height) / pixelScale};
      SDL_RenderCopyF(renderer_, g->texture.get(), nullptr, &dst);
    }
  }
  if (draw.caret && caretVisible) {
    const Color c = draw.runs.empty() ? Color{0.169f, 0.176f, 0.259f, 1} : draw.runs.back().color;
    const float y = firstLine + static_cast<float>(text.lines.size() - 1) * static_cast<float>(lineSkip) / pixelScale;
    // At least one output pixel wide: at a pixelScale of 0.25 that takes 4 units, where 2 would be
    // half a pixel.
    const SDL_FRect caret{lastLineX + text.caretX / pixelScale, y, std::max(2.0f * draw.scale, 1.0f / pixelScale),
                          static_cast<float>(lineSkip) / pixelScale};
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a * draw.alpha));
    SDL_RenderFillRectF(renderer_, &caret);
  }
}

void TextPainter::endFrame() {
  ++frame_;
  // Sweeps every 256 frames, first at 768, when entries last used before frame 168 go. The second
  // test also keeps the unsigned subtraction below from wrapping.
  if (frame_ % 256 != 0 || frame_ < kKeepFrames) return;
  const std::uint64_t oldest = frame_ - kKeepFrames;
  std::erase_if(glyphs_, [oldest](const auto& entry) { return entry.second.used < oldest; });
  std::erase_if(layouts_, [oldest](const auto& entry) { return entry.second.used < oldest; });
}

}  // namespace ff::engine::sdl
