#include "engine/sdl/TurnedCopies.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ff::engine::sdl {
namespace {

struct Turn {
  SDL_Rect box;  // relative to the unturned rectangle's top left
  int cos16;     // 16.16 fixed point
  int sin16;
};

// The box that holds a width × height picture turned by `angle` degrees clockwise about the
// centre: the turned corners of its outermost pixel centres, widened to whole pixels.
Turn turnFor(int width, int height, double angle, double cx, double cy) {
  const double radians = angle * (std::numbers::pi / 180.0);
  const double s = std::sin(radians);
  const double c = std::cos(radians);
  const double xs[4] = {0.5, width - 0.5, width - 0.5, 0.5};
  const double ys[4] = {0.5, 0.5, height - 0.5, height - 0.5};
  double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
  for (int i = 0; i < 4; ++i) {
    const double dx = xs[i] - cx;
    const double dy = ys[i] - cy;
    const double x = c * dx - s * dy + cx;
    const double y = s * dx + c * dy + cy;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  const int left = static_cast<int>(std::floor(minX));
  const int top = static_cast<int>(std::floor(minY));
  // Each output pixel looks back into the picture, so the sine is the reverse turn's.
  return {{left, top, static_cast<int>(std::ceil(maxX)) - left, static_cast<int>(std::ceil(maxY)) - top},
          static_cast<int>(c * 65536.0),
          static_cast<int>(-s * 65536.0)};
}

#if defined(__SSE2__)
// floor(d × e / 65536) in each 16-bit lane, for d in [-255, 255] and e in [0, 65535]: the signed
// high product reads e of 32768 and more as e - 65536, which takes exactly d off.
inline __m128i mulFixed(__m128i d, __m128i e, __m128i eHigh) {
  return _mm_add_epi16(_mm_mulhi_epi16(d, e), _mm_and_si128(d, eHigh));
}
#endif

// The four pixels around a sample mixed channel by channel: along x in both rows, then along y,
// each step floor((b - a) × weight / 65536) + a in 16.16 fixed point.
template <bool kFlipX, bool kFlipY>
inline void mixPixel(const std::uint8_t* c00, const std::uint8_t* c01, const std::uint8_t* c10,
                     const std::uint8_t* c11, int ex, int ey, std::uint8_t* pixel) {
  if constexpr (kFlipX) {
    std::swap(c00, c01);
    std::swap(c10, c11);
  }
  if constexpr (kFlipY) {
    std::swap(c00, c10);
    std::swap(c01, c11);
  }
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  auto load = [&](const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);
  };
  // Lanes 0-3: the upper row's channels, lanes 4-7: the lower row's.
  const __m128i left = _mm_unpacklo_epi64(load(c00), load(c10));
  const __m128i right = _mm_unpacklo_epi64(load(c01), load(c11));
  const __m128i exv = _mm_set1_epi16(static_cast<short>(ex));
  const __m128i exHigh = _mm_set1_epi16(ex >= 0x8000 ? -1 : 0);
  const __m128i mask = _mm_set1_epi16(0xff);
  const __m128i rows =
      _mm_and_si128(_mm_add_epi16(mulFixed(_mm_sub_epi16(right, left), exv, exHigh), left), mask);
  const __m128i lower = _mm_unpackhi_epi64(rows, rows);
  const __m128i eyv = _mm_set1_epi16(static_cast<short>(ey));
  const __m128i eyHigh = _mm_set1_epi16(ey >= 0x8000 ? -1 : 0);
  const __m128i mixed = _mm_and_si128(_mm_add_epi16(mulFixed(_mm_sub_epi16(lower, rows), eyv, eyHigh), rows), mask);
  const std::int32_t out = _mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero));
  std::memcpy(pixel, &out, 4);
#else
  for (int k = 0; k < 4; ++k) {
    const int top = ((((c01[k] - c00[k]) * ex) >> 16) + c00[k]) & 0xff;
    const int bottom = ((((c11[k] - c10[k]) * ex) >> 16) + c10[k]) & 0xff;
    pixel[k] = static_cast<std::uint8_t>((((bottom - top) * ey) >> 16) + top);
  }
#endif
}

// Fills `out` (all zero, in the format of `source`: the four channels are mixed alike) with
// `source` turned: each output pixel centre is turned back into the picture and the four pixels
// around it are mixed. A pixel whose four neighbours are not all inside stays transparent.
template <bool kFlipX, bool kFlipY>
void turnPixels(const SDL_Surface* source, std::uint8_t* out, int pitch, const Turn& turn, double cx, double cy) {
  const int lastX = source->w - 1;
  const int lastY = source->h - 1;
  const int cx16 = static_cast<int>(cx * 65536.0);
  const int cy16 = static_cast<int>(cy * 65536.0);
  constexpr int kHalf = 1 << 15;
  const auto* pixels = static_cast<const std::uint8_t*>(source->pixels);
  const int sourcePitch = source->pitch;
  for (int y = 0; y < turn.box.h; ++y, out += pitch) {
    const double fromX = turn.box.x + 0.5 - cx;
    const double fromY = turn.box.y + y + 0.5 - cy;
    int sx = static_cast<int>((turn.cos16 * fromX - turn.sin16 * fromY) + cx16 - kHalf);
    int sy = static_cast<int>((turn.sin16 * fromX + turn.cos16 * fromY) + cy16 - kHalf);
    std::uint8_t* pixel = out;
    for (int x = 0; x < turn.box.w; ++x, pixel += 4, sx += turn.cos16, sy += turn.sin16) {
      int px = sx >> 16;
      int py = sy >> 16;
      if constexpr (kFlipX) px = lastX - px;
      if constexpr (kFlipY) py = lastY - py;
      if (px < 0 || py < 0 || px >= lastX || py >= lastY) continue;
      const std::uint8_t* c00 = pixels + py * sourcePitch + px * 4;
      mixPixel<kFlipX, kFlipY>(c00, c00 + 4, c00 + sourcePitch, c00 + sourcePitch + 4, sx & 0xffff, sy & 0xffff,
                               pixel);
    }
  }
}

// The same without the filter: each output pixel takes the picture's pixel its centre falls on.
template <bool kFlipX, bool kFlipY>
void turnNearest(const SDL_Surface* source, std::uint8_t* out, int pitch, const Turn& turn, double cx, double cy) {
  const int lastX = source->w - 1;
  const int lastY = source->h - 1;
  const int cx16 = static_cast<int>(cx * 65536.0);
  const int cy16 = static_cast<int>(cy * 65536.0);
  constexpr int kHalf = 1 << 15;
  const auto* pixels = static_cast<const std::uint8_t*>(source->pixels);
  for (int y = 0; y < turn.box.h; ++y, out += pitch) {
    const double fromX = turn.box.x + 0.5 - cx;
    const double fromY = turn.box.y + y + 0.5 - cy;
    int sx = static_cast<int>((turn.cos16 * fromX - turn.sin16 * fromY) + cx16 - kHalf);
    int sy = static_cast<int>((turn.sin16 * fromX + turn.cos16 * fromY) + cy16 - kHalf);
    std::uint8_t* pixel = out;
    for (int x = 0; x < turn.box.w; ++x, pixel += 4, sx += turn.cos16, sy += turn.sin16) {
      const int px = sx >> 16;
      const int py = sy >> 16;
      if (static_cast<unsigned>(px) > static_cast<unsigned>(lastX) ||
          static_cast<unsigned>(py) > static_cast<unsigned>(lastY)) {
        continue;
      }
      const int fromColumn = kFlipX ? lastX - px : px;
      const int fromRow = kFlipY ? lastY - py : py;
      std::memcpy(pixel, pixels + fromRow * source->pitch + fromColumn * 4, 4);
    }
  }
}

template <bool kFlipX, bool kFlipY>
void turnWith(bool smooth, const SDL_Surface* source, std::uint8_t* out, int pitch, const Turn& turn, double cx,
              double cy) {
  if (smooth) {
    turnPixels<kFlipX, kFlipY>(source, out, pitch, turn, cx, cy);
  } else {
    turnNearest<kFlipX, kFlipY>(source, out, pitch, turn, cx, cy);
  }
}

std::size_t mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t TurnedCopies::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<std::uint64_t>{}(key.generation);
  h = mix(h, std::hash<int>{}(key.width));
  h = mix(h, std::hash<int>{}(key.height));
  h = mix(h, std::hash<double>{}(key.angle));
  h = mix(h, std::hash<float>{}(key.centreX));
  h = mix(h, std::hash<float>{}(key.centreY));
  return mix(mix(mix(h, std::hash<int>{}(key.flips)), key.format), key.smooth ? 1 : 0);
}

std::size_t TurnedCopies::SizeKeyHash::operator()(const SizeKey& key) const {
  return mix(mix(mix(std::hash<std::uint64_t>{}(key.generation), std::hash<int>{}(key.width)),
                 std::hash<int>{}(key.height)),
             key.format * 2 + (key.smooth ? 1 : 0));
}

bool TurnedCopies::handles(double angle) { return std::fmod(angle, 90.0) != 0; }

// SDL turns a texture of 8888 pixels with alpha in its own format when it is drawn at its own
// size, and otherwise stretches it into ARGB8888 first; the format decides which blit mixes the
// copy into the picture, and blits differ in their rounding.
Uint32 TurnedCopies::formatFor(Uint32 textureFormat, bool stretched) {
  const bool turnsAsItIs = SDL_BITSPERPIXEL(textureFormat) == 32 &&
                           SDL_PIXELLAYOUT(textureFormat) == SDL_PACKEDLAYOUT_8888 &&
                           SDL_ISPIXELFORMAT_ALPHA(textureFormat);
  return turnsAsItIs && !stretched ? textureFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

const SDL_Surface* TurnedCopies::prepared(const SDL_Surface* source, std::uint64_t generation, int width,
                                          int height, Uint32 format, bool smooth) {
  if (source->w == width && source->h == height && format == SDL_PIXELFORMAT_ARGB8888) return source;
  auto [it, added] = prepared_.try_emplace(SizeKey{generation, width, height, format, smooth});
  Stretched& entry = it->second;
  entry.frame = frame_;
  if (!added) return entry.surface.get();
  if (source->w == width && source->h == height) {
    entry.surface.reset(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(source), format, 0));
    return entry.surface.get();
  }
  entry.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!entry.surface) return nullptr;
  if (source->w == 1 && source->h == 1) {
    // One pixel (a plain rectangle) stretches to that pixel everywhere.
    SDL_FillRect(entry.surface.get(), nullptr, *static_cast<const Uint32*>(source->pixels));
  } else {
    auto* from = const_cast<SDL_Surface*>(source);
    const int failed = smooth ? SDL_SoftStretchLinear(from, nullptr, entry.surface.get(), nullptr)
                              : SDL_SoftStretch(from, nullptr, entry.surface.get(), nullptr);
    if (failed != 0) entry.surface.reset();
  }
  return entry.surface.get();
}

const TurnedCopies::Copy* TurnedCopies::copy(const SDL_Surface* source, std::uint64_t generation, Texture texture,
                                             int width, int height, double angle, float centreX, float centreY,
                                             bool flipX, bool flipY) {
  if (source == nullptr || source->format->format != SDL_PIXELFORMAT_ARGB8888 || width <= 0 || height <= 0 ||
      !handles(angle)) {
    return nullptr;
  }
  const Uint32 format = formatFor(texture.format, width != source->w || height != source->h);
  const bool smooth = texture.smooth;
  const Key key{generation, width, height, angle, centreX, centreY, (flipX ? 1 : 0) | (flipY ? 2 : 0),
                format, smooth};
  if (auto it = copies_.find(key); it != copies_.end()) {
    it->second.frame = frame_;
    return it->second.texture ? &it->second.copy : nullptr;
  }
  Entry& entry = copies_[key];
  entry.frame = frame_;
  const SDL_Surface* sized = prepared(source, generation, width, height, format, smooth);
  if (sized == nullptr) return nullptr;
  const Turn turn = turnFor(width, height, angle, centreX, centreY);
  if (turn.box.w <= 0 || turn.box.h <= 0) return nullptr;
  TexturePtr turned(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, turn.box.w, turn.box.h));
  void* pixels = nullptr;
  int pitch = 0;
  if (!turned || SDL_LockTexture(turned.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
  auto* out = static_cast<std::uint8_t*>(pixels);
  for (int y = 0; y < turn.box.h; ++y) std::memset(out + y * pitch, 0, static_cast<std::size_t>(turn.box.w) * 4);
  if (flipX && flipY) {
    turnWith<true, true>(smooth, sized, out, pitch, turn, centreX, centreY);
  } else if (flipX) {
    turnWith<true, false>(smooth, sized, out, pitch, turn, centreX, centreY);
  } else if (flipY) {
    turnWith<false, true>(smooth, sized, out, pitch, turn, centreX, centreY);
  } else {
    turnWith<false, false>(smooth, sized, out, pitch, turn, centreX, centreY);
  }
  SDL_UnlockTexture(turned.get());
  SDL_SetTextureBlendMode(turned.get(), SDL_BLENDMODE_BLEND);
  entry.copy = {turned.get(), turn.box};
  entry.texture = std::move(turned);
  return &entry.copy;
}

void TurnedCopies::endFrame() {
  std::erase_if(copies_, [this](const auto& item) { return item.second.frame != frame_; });
  std::erase_if(prepared_, [this](const auto& item) { return item.second.frame != frame_; });
  ++frame_;
}

}  // namespace ff::engine::sdl
