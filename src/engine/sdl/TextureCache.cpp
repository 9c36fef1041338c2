/*
 * Finds or loads the texture for a path and picks the version that suits the size asked for.
 * picture() decodes through load() on first use, replaces an SVG's entry that has become too
 * small, and for Fit::Exact turns to exactCopy(), which resamples the kept raster. A failed first
 * load leaves an entry without a texture; a later failure falls back to what is already there. The
 * returned pointer leads into the cache and is good only until the next picture() call, which may
 * move or replace its target.
 */
#include "engine/sdl/TextureCache.hpp"

#include "log/Log.hpp"

#include <SDL_image.h>
#include <algorithm>

namespace ff::engine::sdl {

TextureCache::TextureCache(SDL_Renderer* renderer, Resources& resources)
    : renderer_(renderer), resources_(resources) {
  whitePixel_.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  if (whitePixel_) {
    SDL_FillRect(whitePixel_.get(), nullptr, 0xFFFFFFFFu);
    white_.reset(SDL_CreateTextureFromSurface(renderer_, whitePixel_.get()));
    // Alpha counts only with a blend mode that uses it, so this lets a tinted rectangle be
    // translucent.
    if (white_) SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
  }
}

bool TextureCache::load(Entry& entry, int pixelWidth, int pixelHeight) {
  SurfacePtr surface;
  if (entry.svg) {
    const auto text = Resources::readFile(entry.file);
    // SDL_image's SVG reader leaks on a file with no SVG in it; such a file is refused here.
    if (!text || text->find("<svg") == std::string::npos) {
      log::errorf("cannot read the picture {}: not an SVG file", entry.file.string());
      return false;
    }
    // Reads the text in place without copying it, so the text has to live until the SVG is
    // decoded. The source is closed here because IMG_LoadSizedSVG_RW leaves it open.
    SDL_RWops* source = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
    if (source != nullptr) {
      surface.reset(IMG_LoadSizedSVG_RW(source, pixelWidth, pixelHeight));
      SDL_RWclose(source);
    }
  } else {
    surface.reset(IMG_Load(entry.file.string().c_str()));
  }
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    log::errorf("cannot read the picture {}: {}", entry.file.string(), IMG_GetError());
    return false;
  }
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture) {
    log::errorf("cannot use the picture {}: {}", entry.file.string(), SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  entry.texture = std::move(texture);
  // May come out null; the picture then still draws, and exactCopy() gives up on other sizes so
  // that it is stretched.
  entry.raster.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  entry.picture = {entry.texture.get(), surface->w, surface->h, entry.raster.get(), ++decoded_};
  entry.exact.clear();
  return true;
}

const TextureCache::Picture* TextureCache::exactCopy(Entry& entry, int pixelWidth, int pixelHeight,
                                                    ScaleQuality quality) {
  if (pixelWidth == entry.picture.width && pixelHeight == entry.picture.height) return &entry.picture;
  for (auto& copy : entry.exact) {
    if (copy.picture.width == pixelWidth && copy.picture.height == pixelHeight && copy.quality == quality) {
      return &copy.picture;
    }
  }
  // The limit counts sizes and qualities together and no copy makes way for another: 100 × 50 in
  // both qualities takes two of the four places until the entry is loaded anew.
  if (!entry.raster || entry.exact.size() >= kMostExactSizes) return nullptr;
  SurfacePtr sized(SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!sized) return nullptr;
  const int stretched = quality == ScaleQuality::Nearest
                            ? SDL_SoftStretch(entry.raster.get(), nullptr, sized.get(), nullptr)
                            : SDL_SoftStretchLinear(entry.raster.get(), nullptr, sized.get(), nullptr);
  if (stretched != 0) return nullptr;
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, sized.get()));
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_Texture* raw = texture.get();
  entry.exact.push_back({Picture{raw, pixelWidth, pixelHeight}, quality, std::move(texture)});
  return &entry.exact.back().picture;
}

const TextureCache::Picture* TextureCache::picture(std::string_view path, int pixelWidth, int pixelHeight, Fit fit,
                                                  ScaleQuality quality) {
  pixelWidth = std::clamp(pixelWidth, 1, kLargestSide);
  pixelHeight = std::clamp(pixelHeight, 1, kLargestSide);
  auto it = entries_.find(std::string(path));
  if (it == entries_.end()) {
    Entry entry;
    if (auto file = resources_.spriteFile(path)) {
      entry.file = *file;
      entry.svg = file->extension() == ".svg";
      load(entry, pixelWidth, pixelHeight);
    }
    // Stored also when nothing could be loaded, so later calls give null without trying the file
    // again.
    it = entries_.emplace(std::string(path), std::move(entry)).first;
  } else if (Entry& entry = it->second; entry.svg && entry.texture &&
                                        (pixelWidth > entry.picture.width + 1 &&
                                         pixelHeight > entry.picture.height + 1)) {
    // Shown larger than it was drawn: rasterise again at the larger size. The SVG is fitted into
    // the box keeping its shape, so one side is enough to be short for it to have been fitted;
    // both being short means it really is too small.
    Entry larger;
    // Both sides are more than one pixel short here: a 64 × 64 raster still serves 65 × 65, while
    // 66 × 66 is rasterised anew.
    larger.svg = true;
    larger.file = entry.file;
    if (load(larger, std::max(pixelWidth, entry.picture.width), std::max(pixelHeight, entry.picture.height))) {
      // Replaced only on success, so a failed reload leaves the old picture in use. The exact-size
      // copies made from the old raster go with it.
      entry = std::move(larger);
    }
  }
  Entry& entry = it->second;
  if (!entry.texture) return nullptr;
  if (fit == Fit::Exact) {
    if (const Picture* exact = exactCopy(entry, pixelWidth, pixelHeight, quality)) return exact;
  }
  return &entry.picture;
}

}  // namespace ff::engine::sdl
