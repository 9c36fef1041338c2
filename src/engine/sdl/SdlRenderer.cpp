/*
 * Draws pictures, plain rectangles, text and clip regions through an SDL_Renderer, converting
 * centred, y-up layout rectangles to top-left pixels. setFrame supplies the pixel scale and caret
 * state, begin clears the target and picks how rotation is done, and end lets the text and
 * turned-copy caches close the frame. An image takes one of three ways: a fill when it names no
 * sprite, a labelled placeholder when its picture cannot be had, or a textured copy. With the
 * software renderer, rotated copies come from turnedCopies_ where possible and otherwise from SDL.
 * Clips form a stack whose top is the region in force.
 */
#include "engine/sdl/SdlRenderer.hpp"

#include "engine/sdl/Display.hpp"

#include <algorithm>
#include <cmath>

namespace ff::engine::sdl {
namespace {

Uint8 channel(float value) {
  // Rounds to nearest after clamping, so 0.5 becomes 127.5 and then 128, and values above 1 stay
  // at 255 instead of wrapping.
  return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Layout units (origin at the centre, y up) to the renderer's logical pixels (origin top left).
SDL_FRect toScreen(const Rect& rect) {
  // The y axis flips here: a rect centred at y 100 with half height 20 has its top edge 120 above
  // the middle of the screen.
  return SDL_FRect{rect.centre.x - rect.half.x + Display::kLogicalWidth / 2.0f,
                   Display::kLogicalHeight / 2.0f - rect.centre.y - rect.half.y, rect.width(), rect.height()};
}

// Whether any of a rectangle turned about its centre can be on screen.
bool onScreen(const SDL_FRect& r) {
  // Half the diagonal is the furthest a corner gets at any angle: 25 for a 30 by 40 rect. The test
  // may keep a rect that is just outside but does not drop a visible one.
  const float reach = std::hypot(r.w, r.h) / 2;
  const float cx = r.x + r.w / 2;
  const float cy = r.y + r.h / 2;
  return cx + reach >= 0 && cx - reach <= Display::kLogicalWidth && cy + reach >= 0 &&
         cy - reach <= Display::kLogicalHeight;
}

std::string_view lastStep(std::string_view path) {
  // "icons/star" gives "star", and a path without a slash is returned whole. The result is a view
  // into the argument, so it must not outlive it.
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TextureCache& textures, TextPainter& texts)
    : renderer_(renderer), textures_(textures), texts_(texts), turnedCopies_(renderer) {
  SDL_RendererInfo info{};
  // If the query fails the renderer counts as not software, which turns off both the whole-pixel
  // copies and ownTurns_.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlRenderer::setFrame(float pixelScale, bool caretVisible) {
  pixelScale_ = pixelScale > 0 ? pixelScale : 1;
  caretVisible_ = caretVisible;
}

void SdlRenderer::begin() {
  // A pushClip left without its popClip in the last frame must not narrow this one.
  clips_.clear();
  // The copies are made in output pixels at SDL's own positions, which the renderer's scale and
  // viewport would shift; any other output lets SDL turn the pictures.
  float scaleX = 0;
  float scaleY = 0;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  ownTurns_ = software_ && scaleX == 1 && scaleY == 1 && viewport.x == 0 && viewport.y == 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::end() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  texts_.endFrame();
  turnedCopies_.endFrame();
}

// Draws a rotated picture from a ready-turned copy. False means nothing was drawn, and the caller
// then falls back to SDL_RenderCopyExF.
bool SdlRenderer::turned(SDL_Texture* texture, const SDL_Surface* source, std::uint64_t generation,
                         const SDL_FRect& rect, float rotation, int flip, Color color, float alpha) {
  Uint32 format = 0;
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  if (texture == nullptr || SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
      SDL_GetTextureScaleMode(texture, &mode) != 0) {
    return false;
  }
  // SDL turns a copy of rect's whole-pixel size (truncated, as it does) about the float centre.
  const TurnedCopies::Copy* copy =
      turnedCopies_.copy(source, generation, {mode != SDL_ScaleModeNearest, format}, static_cast<int>(rect.w),
                         static_cast<int>(rect.h), -static_cast<double>(rotation), rect.w / 2.0f, rect.h / 2.0f,
                         (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0);
  if (copy == nullptr) return false;
  // Colour and alpha are not part of the copy request. They are applied as texture mods, which
  // stick to the texture and so are set on every draw.
  SDL_SetTextureColorMod(copy->texture, channel(color.r), channel(color.g), channel(color.b));
  SDL_SetTextureAlphaMod(copy->texture, channel(alpha));
  // The copy's box is an offset from the rect's truncated corner, since a turned picture can reach
  // beyond its unturned rect.
  const SDL_Rect target{static_cast<int>(rect.x) + copy->box.x, static_cast<int>(rect.y) + copy->box.y, copy->box.w,
                        copy->box.h};
  SDL_RenderCopy(renderer_, copy->texture, nullptr, &target);
  return true;
}

void SdlRenderer::fill(const SDL_FRect& rect, Color color, float alpha, float rotation) {
  if (rotation == 0) {
    // A fill, not a stretched pixel: far cheaper for the software renderer, and an opaque one
    // skips blending altogether.
    const Uint8 a = channel(color.a * alpha);
    // Opacity is judged after rounding to a byte, on the product of both alphas: 0.5 times 0.5
    // gives 64 and blends, while 255 skips blending.
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), a);
    SDL_RenderFillRectF(renderer_, &rect);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  if (ownTurns_ && turned(textures_.white(), textures_.whiteRaster(), 0, rect, rotation, SDL_FLIP_NONE, color,
                         color.a * alpha)) {
    return;
  }
  SDL_Texture* white = textures_.white();
  if (white == nullptr) return;
  SDL_SetTextureColorMod(white, channel(color.r), channel(color.g), channel(color.b));
  SDL_SetTextureAlphaMod(white, channel(color.a * alpha));
  // SDL's angles run clockwise, hence the minus sign. The null centre makes it turn about the
  // middle of rect.
  SDL_RenderCopyExF(renderer_, white, nullptr, &rect, -rotation, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::placeholder(const ImageDraw& draw, const SDL_FRect& rect) {
  // The quarter limits keep the inner rect from turning negative: 8 by 40 gives a frame of 2 and
  // an inner width of 4.
  const float frame = std::min({4.0f, rect.w / 4, rect.h / 4});
  fill(rect, kFrame, draw.alpha, draw.rotation);
  const SDL_FRect inner{rect.x + frame, rect.y + frame, rect.w - 2 * frame, rect.h - 2 * frame};
  fill(inner, kPlaceholder, draw.alpha, draw.rotation);
  TextDraw label{draw.object, draw.rect, {TextRun{std::string(lastStep(draw.sprite)), kFrame}},
                 std::clamp(rect.h / 4, 8.0f, 24.0f), TextAlign::Center, draw.alpha};
  // Taking two frame widths off the half width leaves that margin on each side of the label, and
  // tiny boxes stop at zero.
  label.rect.half.x = std::max(0.0f, label.rect.half.x - 2 * frame);
  texts_.draw(label, pixelScale_, false);
}

void SdlRenderer::image(const ImageDraw& draw) {
  const float alpha = draw.alpha * draw.color.a;
  if (alpha <= 0 || draw.rect.half.x <= 0 || draw.rect.half.y <= 0) return;
  const SDL_FRect rect = toScreen(draw.rect);
  if (!onScreen(rect)) return;
  if (draw.sprite.empty()) {
    // fill multiplies by the colour's alpha itself, so it gets draw.alpha; passing the combined
    // alpha would apply the colour's share twice.
    fill(rect, draw.color, draw.alpha, draw.rotation);
    return;
  }
  // The software renderer at one pixel per unit copies an exact-size picture to whole pixels
  // without stretching it.
  const int flip = (draw.mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (draw.mirrorY ? SDL_FLIP_VERTICAL : 0);
  const bool plainCopy = software_ && pixelScale_ == 1 && draw.rotation == 0 && flip == 0;
  SDL_FRect target = rect;
  if (plainCopy) {
    const float left = std::round(rect.x);
    const float top = std::round(rect.y);
    // Edges are rounded rather than the size, so rects that share an edge still meet. With x 10.4
    // and width 20.3 the edges are 10 and 31, giving width 21.
    target = {left, top, std::round(rect.x + rect.w) - left, std::round(rect.y + rect.h) - top};
  }
  const auto* picture = textures_.picture(
      draw.sprite, static_cast<int>(plainCopy ? target.w : std::ceil(rect.w * pixelScale_)),
      static_cast<int>(plainCopy ? target.h : std::ceil(rect.h * pixelScale_)),
      plainCopy ? TextureCache::Fit::Exact : TextureCache::Fit::Stretch, quality_);
  if (picture == nullptr) {
    placeholder(draw, rect);
    return;
  }
  // Set only on a change: some backends rebind the texture to set it.
  const SDL_ScaleMode mode = quality_ == ScaleQuality::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  // This has to come before turned(), which reads the scale mode back from the texture to choose
  // its copy.
  if (SDL_ScaleMode current{}; SDL_GetTextureScaleMode(picture->texture, &current) != 0 || current != mode) {
    SDL_SetTextureScaleMode(picture->texture, mode);
  }
  if (draw.rotation != 0 && ownTurns_ &&
      turned(picture->texture, picture->raster, picture->generation, rect, draw.rotation, flip, draw.color, alpha)) {
    return;
  }
  SDL_SetTextureColorMod(picture->texture, channel(draw.color.r), channel(draw.color.g), channel(draw.color.b));
  SDL_SetTextureAlphaMod(picture->texture, channel(alpha));
  // A turn or a flip rules out plainCopy, so target still equals rect in the other branch.
  if (draw.rotation == 0 && flip == 0) {
    SDL_RenderCopyF(renderer_, picture->texture, nullptr, &target);
  } else {
    SDL_RenderCopyExF(renderer_, picture->texture, nullptr, &rect, -draw.rotation, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlRenderer::text(const TextDraw& draw) { texts_.draw(draw, pixelScale_, caretVisible_); }

void SdlRenderer::pushClip(const Rect& rect) {
  const SDL_FRect f = toScreen(rect);
  SDL_Rect clip{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                static_cast<int>(std::ceil(f.w)), static_cast<int>(std::ceil(f.h))};
  // Each stored clip is already cut to those below it, so intersecting with the top one is enough.
  if (!clips_.empty()) {
    SDL_Rect both{};
    // The empty result is stored as it is, so clips nested inside it come out empty too.
    if (!SDL_IntersectRect(&clip, &clips_.back(), &both)) both = SDL_Rect{0, 0, 0, 0};
    clip = both;
  }
  clips_.push_back(clip);
  // An empty clip in SDL means "no clip": a list with no room left draws nothing instead.
  const SDL_Rect applied = clip.w > 0 && clip.h > 0 ? clip : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &applied);
}

void SdlRenderer::popClip() {
  // A pop with nothing pushed is harmless, and removing the last clip opens the whole target
  // again.
  if (!clips_.empty()) clips_.pop_back();
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    const SDL_Rect& top = clips_.back();
    const SDL_Rect applied = top.w > 0 && top.h > 0 ? top : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &applied);
  }
}

}  // namespace ff::engine::sdl
