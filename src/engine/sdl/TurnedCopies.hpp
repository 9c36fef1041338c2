#pragma once

#include "engine/sdl/SdlHandles.hpp"

#include <cstdint>
#include <unordered_map>

namespace ff::engine::sdl {

// Turned pictures for SDL's software renderer. SDL turns a picture anew on every copy (a new
// surface, a filtered turn, then a blend), which makes a frame of turned pictures several times
// slower than one of upright ones. Here the turned copy is made the way SDL makes it — stretched
// to the drawn size as SDL stretches, turned over the same box in the same 16.16 fixed point, with
// the bilinear filter or the nearest pixel as the texture asks — so drawing it is a plain blended
// copy with the same pixels. A copy is
// kept while its picture is drawn at that size and angle in consecutive frames, and dropped at the
// end of the first frame that does not draw it: a picture that rests at an angle is turned once,
// one that spins is turned once per frame, without the allocations and at a few times the speed.
class TurnedCopies {
 public:
  explicit TurnedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}

  // What a drawn rectangle becomes: `box` is relative to the rectangle's whole-pixel top left.
  struct Copy {
    SDL_Texture* texture = nullptr;
    SDL_Rect box{};
  };

  // How the texture SDL would turn is sampled, and its pixel format.
  struct Texture {
    bool smooth;
    Uint32 format;
  };

  // The copy of `source` (ARGB8888; `generation` tells its decodings apart) stretched to
  // width × height pixels and turned by `angle` degrees clockwise about (centreX, centreY) of that
  // rectangle, flipped first as asked. Null when it cannot be made; the caller then lets SDL turn
  // it. Angles that are whole quarter turns are SDL's own fast case and are not handled here.
  const Copy* copy(const SDL_Surface* source, std::uint64_t generation, Texture texture, int width, int height,
                   double angle, float centreX, float centreY, bool flipX, bool flipY);

  // Ends a frame: drops the copies it did not draw.
  void endFrame();

  std::size_t size() const { return copies_.size(); }

  // Whether a turn by `angle` is one this class makes (not a whole quarter turn).
  static bool handles(double angle);
  // The pixel format SDL turns a texture of `textureFormat` in.
  static Uint32 formatFor(Uint32 textureFormat, bool stretched);

 private:
  struct Key {
    std::uint64_t generation;
    int width;
    int height;
    double angle;
    float centreX;
    float centreY;
    int flips;
    Uint32 format;
    bool smooth;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    TexturePtr texture;
    Copy copy;
    std::uint64_t frame = 0;
  };
  struct Stretched {
    SurfacePtr surface;
    std::uint64_t frame = 0;
  };
  struct SizeKey {
    std::uint64_t generation;
    int width;
    int height;
    Uint32 format;
    bool smooth;
    bool operator==(const SizeKey&) const = default;
  };
  struct SizeKeyHash {
    std::size_t operator()(const SizeKey& key) const;
  };

  const SDL_Surface* prepared(const SDL_Surface* source, std::uint64_t generation, int width, int height,
                              Uint32 format, bool smooth);

  SDL_Renderer* renderer_;
  std::uint64_t frame_ = 1;
  std::unordered_map<Key, Entry, KeyHash> copies_;
  // The source at the drawn size in the format it is turned in, kept like the copies: a spinning
  // picture is stretched once.
  std::unordered_map<SizeKey, Stretched, SizeKeyHash> prepared_;
};

}  // namespace ff::engine::sdl
