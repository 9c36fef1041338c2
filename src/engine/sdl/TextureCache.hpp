#pragma once

#include "engine/Resources.hpp"
#include "engine/ScaleQuality.hpp"
#include "engine/sdl/SdlHandles.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ff::engine::sdl {

// Pictures by resource path, loaded once with SDL_image (SVG or PNG). An SVG is rasterised at the
// size it is shown, and again larger if it is later shown larger, so it stays sharp and most
// copies are unscaled; a PNG is used as it is. A path with no file, or a file that cannot be
// read, is remembered as missing (one message) and drawn as a placeholder by the caller.
// SDL's software renderer stretches pictures slowly on every copy, so for it a few copies of
// each picture are kept at the exact sizes they are drawn at (filtered once), and drawing them is
// a plain copy; a picture drawn at ever new sizes (an animation) falls back to stretching.
class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, Resources& resources);

  struct Picture {
    SDL_Texture* texture;
    int width;
    int height;
    // The decoded pixels behind the texture (ARGB8888), and a number no other decoding shares,
    // for copies made from them (TurnedCopies). Null for the exact-size copies.
    const SDL_Surface* raster = nullptr;
    std::uint64_t generation = 0;
  };
  enum class Fit { Stretch, Exact };
  // Null for a missing picture. Exact: a copy of exactly that size when one can be kept, resampled
  // with `quality`.
  const Picture* picture(std::string_view path, int pixelWidth, int pixelHeight, Fit fit = Fit::Stretch,
                         ScaleQuality quality = ScaleQuality::Linear);
  // A white pixel: plain rectangles are it, stretched and tinted.
  SDL_Texture* white() const { return white_.get(); }
  // Its pixel, for copies made from it (ARGB8888).
  const SDL_Surface* whiteRaster() const { return whitePixel_.get(); }
  std::size_t size() const { return entries_.size(); }

  static constexpr int kLargestSide = 4096;
  static constexpr std::size_t kMostExactSizes = 4;

 private:
  struct Entry {
    TexturePtr texture;
    Picture picture{nullptr, 0, 0};
    bool svg = false;
    std::filesystem::path file;
    SurfacePtr raster;  // the decoded picture, kept to make exact-size copies from
    struct Copy {
      Picture picture;
      ScaleQuality quality;
      TexturePtr texture;
    };
    std::vector<Copy> exact;
  };
  const Picture* exactCopy(Entry& entry, int pixelWidth, int pixelHeight, ScaleQuality quality);
  bool load(Entry& entry, int pixelWidth, int pixelHeight);

  SDL_Renderer* renderer_;
  Resources& resources_;
  SurfacePtr whitePixel_;
  TexturePtr white_;
  std::uint64_t decoded_ = 0;  // decodings so far; 0 is the white pixel's generation
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace ff::engine::sdl
