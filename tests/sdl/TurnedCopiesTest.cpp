#include "SdlFixture.hpp"
#include "engine/Resources.hpp"
#include "engine/sdl/Display.hpp"
#include "engine/sdl/FontLibrary.hpp"
#include "engine/sdl/SdlLibraries.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/sdl/TurnedCopies.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace ff::engine::sdl {
namespace {

// One software-rendered offscreen picture with its own caches, as a headless run has.
struct Output {
  explicit Output(Resources& resources) {
    std::string error;
    display = Display::open(Target::Offscreen, error);
    EXPECT_NE(display, nullptr) << error;
    textures = std::make_unique<TextureCache>(display->renderer(), resources);
    painter = std::make_unique<TextPainter>(display->renderer(), fonts);
    renderer = std::make_unique<SdlRenderer>(display->renderer(), *textures, *painter);
  }
  std::vector<std::uint32_t> pixels() const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(Display::kLogicalWidth) * Display::kLogicalHeight);
    EXPECT_EQ(SDL_RenderReadPixels(display->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(),
                                   Display::kLogicalWidth * 4),
              0);
    return out;
  }

  FontLibrary fonts{{}};
  std::unique_ptr<Display> display;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<TextPainter> painter;
  std::unique_ptr<SdlRenderer> renderer;
};

struct Turned {
  Rect rect;
  float rotation;
  const char* sprite;  // empty: a plain rectangle
  Color color;
  bool mirrorX = false;
  bool mirrorY = false;
  bool clipped = false;
};

Uint8 channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// What SDL draws for one of them when it turns the picture itself, as the renderer did before it
// kept turned copies: the picture at the drawn size, tinted, turned about its centre.
void drawWithSdl(Output& out, const Turned& t, const SDL_Rect& clip, ScaleQuality quality) {
  SDL_Renderer* r = out.display->renderer();
  SDL_RenderSetClipRect(r, t.clipped ? &clip : nullptr);
  const SDL_FRect rect{t.rect.centre.x - t.rect.half.x + 960, 540 - t.rect.centre.y - t.rect.half.y, t.rect.width(),
                       t.rect.height()};
  SDL_Texture* texture = out.textures->white();
  if (*t.sprite != 0) {
    texture = out.textures->picture(t.sprite, static_cast<int>(std::ceil(rect.w)), static_cast<int>(std::ceil(rect.h)))
                  ->texture;
    SDL_SetTextureScaleMode(texture, quality == ScaleQuality::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  SDL_SetTextureColorMod(texture, channel(t.color.r), channel(t.color.g), channel(t.color.b));
  SDL_SetTextureAlphaMod(texture, channel(t.color.a));
  const int flip = (t.mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (t.mirrorY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(r, texture, nullptr, &rect, -t.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_RenderSetClipRect(r, nullptr);
}

class TurnedCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A picture of noise with every kind of alpha, so any difference in sampling shows.
    SurfacePtr noise(SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888));
    std::mt19937 random(7);
    for (int y = 0; y < noise->h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(noise->pixels) + y * noise->pitch);
      for (int x = 0; x < noise->w; ++x) row[x] = random();
    }
    IMG_SavePNG(noise.get(), assets_.file("Sprites/Noise.png").string().c_str());
  }

  testing::TempAssets assets_;
  SdlLibraries libraries_{Video::Off};
  Resources resources_{assets_.root()};
};

// The renderer's own turned copies give the very pixels SDL's turning gives: whatever the angle,
// size (whole or not, stretched or not), position (on or partly off the picture), mirroring,
// tint, opacity, clip and filter; in the frame that makes a copy and in the next one that reuses it.
TEST_F(TurnedCopiesTest, TurnedPicturesHaveThePixelsSdlGivesThem) {
  const Color white{1, 1, 1, 1};
  const SDL_Rect clip{700, 300, 260, 200};
  std::vector<Turned> cases{
      {{{-800, 400}, {45, 30}}, 15, "Sprites/Noise", white},
      {{{-650, 400}, {18.5f, 11.5f}}, 0.5f, "Sprites/Noise", white},
      {{{-500, 400.3f}, {45.2f, 30.4f}}, -37.25f, "Sprites/Noise", {1, 0.72f, 0.01f, 0.6f}},
      {{{-300, 380}, {100, 70}}, 89.9f, "Sprites/Noise", white, true},
      {{{-80, 380}, {100, 70}}, 90.1f, "Sprites/Noise", white, false, true},
      {{{150, 380}, {100, 70}}, 183.7f, "Sprites/Noise", white, true, true},
      {{{400, 380}, {100, 70}}, 90, "Sprites/Noise", white},  // a quarter turn: SDL's own fast case
      {{{-700, 100}, {200, 150}}, 271.3f, "Sprites/Arrow", white},
      {{{-300, 100}, {60, 60}}, 33, "Sprites/Arrow", {0.5f, 1, 0.5f, 0.8f}, true},
      {{{-100, 100}, {1.5f, 1}}, 12, "Sprites/Arrow", white},
      {{{100, 100}, {80, 25}}, -60, "", {0.84f, 0.13f, 0.27f, 1}},
      {{{300, 100}, {80, 25}}, 20, "", {0.2f, 0.5f, 0.9f, 0.5f}},
      {{{-960, -540}, {70, 50}}, 40, "Sprites/Noise", white},  // partly off the picture
      {{{960, 540}, {70, 50}}, -140, "Sprites/Arrow", white},
      {{{-130, -40}, {90, 80}}, 25, "Sprites/Noise", white, false, false, true},  // clipped
      {{{-40, -120}, {90, 80}}, 155, "", {1, 0.72f, 0.01f, 1}, false, false, true},
  };
  const Rect clipRect{{700 + 130 - 960.0f, 540 - 300 - 100.0f}, {130, 100}};
  for (ScaleQuality quality : {ScaleQuality::Linear, ScaleQuality::Nearest}) {
    Output sdl(resources_);
    Output ours(resources_);
    SDL_SetRenderDrawColor(sdl.display->renderer(), 0x8E, 0xCA, 0xE6, 255);
    SDL_RenderClear(sdl.display->renderer());
    for (const Turned& t : cases) drawWithSdl(sdl, t, clip, quality);
    const std::vector<std::uint32_t> expected = sdl.pixels();

    ours.renderer->setScaleQuality(quality);
    for (int frame = 0; frame < 2; ++frame) {
      ours.renderer->begin();
      ours.renderer->image({nullptr, Rect{{0, 0}, {960, 540}}, 0, {}, {0.557f, 0.792f, 0.902f, 1}, 1});
      for (const Turned& t : cases) {
        if (t.clipped) ours.renderer->pushClip(clipRect);
        ImageDraw draw{nullptr, t.rect, t.rotation, t.sprite, t.color, 1};
        draw.mirrorX = t.mirrorX;
        draw.mirrorY = t.mirrorY;
        ours.renderer->image(draw);
        if (t.clipped) ours.renderer->popClip();
      }
      const std::vector<std::uint32_t> got = ours.pixels();
      ours.renderer->end();
      int differing = 0;
      std::size_t first = 0;
      for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != expected[i] && differing++ == 0) first = i;
      }
      EXPECT_EQ(differing, 0) << (quality == ScaleQuality::Linear ? "linear" : "nearest") << ", frame " << frame
                              << ", first at x " << first % 1920 << " y " << first / 1920 << ": " << std::hex
                              << got[first] << " instead of " << expected[first];
    }
  }
}

// A copy lives while it is drawn frame after frame and is dropped after the first frame without it;
// another size or angle is another copy.
TEST_F(TurnedCopiesTest, ACopyIsKeptWhileItIsDrawnAndDroppedAfterAFrameWithoutIt) {
  Output out(resources_);
  const auto* picture = out.textures->picture("Sprites/Noise", 37, 23);
  ASSERT_NE(picture, nullptr);
  TurnedCopies copies(out.display->renderer());
  auto turn = [&](int width, double angle) {
    const auto* copy = copies.copy(picture->raster, picture->generation, {true, SDL_PIXELFORMAT_ARGB8888}, width, 23,
                                   angle, width / 2.0f, 11.5f, false, false);
    return copy != nullptr ? copy->texture : nullptr;
  };
  SDL_Texture* first = turn(37, 30);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(turn(37, 30), first);
  EXPECT_NE(turn(40, 30), first);
  EXPECT_NE(turn(37, 31), first);
  EXPECT_EQ(turn(37, 90), nullptr) << "quarter turns are left to SDL";
  EXPECT_EQ(copies.size(), 3u);
  copies.endFrame();
  EXPECT_EQ(turn(37, 30), first) << "kept into the next frame";
  copies.endFrame();
  EXPECT_EQ(copies.size(), 1u);
  copies.endFrame();
  EXPECT_EQ(copies.size(), 0u);
}

}  // namespace
}  // namespace ff::engine::sdl
