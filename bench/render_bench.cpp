// The drawing backend on one core: SDL's software renderer into the offscreen 1920 × 1080 picture
// (what --headless screenshots use, and the slowest path a window can take). An empty frame
// (clear only) against a game-like frame of 300 pictures and 100 texts, and the same with every
// picture turned, which SDL's software renderer does the slow way: resting at one angle (dice
// that have landed), and spinning, turned further every frame (dice in the air, the spinning
// decorations). Frames per second are the inverse of the time per iteration; compare rows of one
// run (the machine is shared and noisy).

#include "engine/Engine.hpp"
#include "engine/Image.hpp"
#include "engine/Renderer.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"
#include "engine/sdl/Display.hpp"
#include "engine/sdl/FontLibrary.hpp"
#include "engine/sdl/SdlLibraries.hpp"
#include "engine/sdl/SdlRenderer.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>

namespace {

using namespace ff::engine;

EngineOptions options() {
  EngineOptions o;
  o.assets = std::string(FF_SOURCE_DIR) + "/tests/fixtures/sdl";
  o.prefsStorage = PrefsStorage::Memory;
  return o;
}

// A background, then 20 × 15 pictures of 90 × 60 units (three sprites, some tinted) and 100
// labels of a dozen characters each, 28 units high.
void fill(Scene& scene, int images, int texts, float rotation) {
  GameObject& canvas = scene.createRoot("Canvas");
  canvas.transform().size = {1920, 1080};
  canvas.addComponent<Image>().setColor({0.557f, 0.792f, 0.902f, 1});
  const char* sprites[] = {"Sprites/RedSquare", "Sprites/Arrow", "Sprites/WhiteSquare"};
  for (int i = 0; i < images; ++i) {
    GameObject& o = canvas.addChild(fmt::format("Image{}", i));
    o.transform().position = {-900.0f + static_cast<float>(i % 20) * 95, 500.0f - static_cast<float>(i / 20) * 68, 0};
    o.transform().size = {90, 60};
    o.transform().rotation = rotation;
    auto& image = o.addComponent<Image>();
    image.setSprite(sprites[i % 3]);
    if (i % 3 == 2) image.setColor({1, 0.718f, 0.012f, 1});
  }
  for (int i = 0; i < texts; ++i) {
    GameObject& o = canvas.addChild(fmt::format("Text{}", i));
    o.transform().position = {-800.0f + static_cast<float>(i % 5) * 400, 480.0f - static_cast<float>(i / 5) * 50, 0};
    o.transform().size = {360, 40};
    auto& text = o.addComponent<Text>();
    text.setFontSize(28);
    text.setText(i % 4 == 0 ? fmt::format("<color=#D62246>Coins</color> {}", i * 37) : fmt::format("Warrior {:03}", i));
  }
}

void frame(benchmark::State& state, int images, int texts, float rotation, float spin = 0) {
  sdl::SdlLibraries libraries(sdl::Video::Off);
  std::string error;
  auto display = sdl::Display::open(sdl::Target::Offscreen, error);
  if (!display) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine engine(options());
  Scene scene("Bench", 0, &engine);
  if (images + texts > 0) fill(scene, images, texts, rotation);
  sdl::FontLibrary fonts({});
  sdl::TextureCache textures(display->renderer(), engine.resources());
  sdl::TextPainter painter(display->renderer(), fonts);
  sdl::SdlRenderer renderer(display->renderer(), textures, painter);
  SceneRenderer::draw(scene, renderer);  // pictures rasterised and texts laid out once, as after a screen's first frame
  GameObject* canvas = scene.rootCount() > 0 ? &scene.root(0) : nullptr;
  for (auto _ : state) {
    if (spin != 0 && canvas != nullptr) {
      // 100 degrees a second at 60 frames a second, every picture at its own angle.
      for (std::size_t i = 0; i < static_cast<std::size_t>(images) && i < canvas->childCount(); ++i) {
        float& turn = canvas->child(i).transform().rotation;
        turn = std::fmod(turn + spin + static_cast<float>(i) * 0.01f, 360.0f);
      }
    }
    SceneRenderer::draw(scene, renderer);
    display->present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EmptyFrame(benchmark::State& state) { frame(state, 0, 0, 0); }
void BM_Frame300Images100Texts(benchmark::State& state) { frame(state, 300, 100, 0); }
void BM_Frame300Images(benchmark::State& state) { frame(state, 300, 0, 0); }
void BM_Frame100Texts(benchmark::State& state) { frame(state, 0, 100, 0); }
void BM_Frame300TurnedImages100Texts(benchmark::State& state) { frame(state, 300, 100, 15); }
void BM_Frame300SpinningImages100Texts(benchmark::State& state) { frame(state, 300, 100, 15, 100.0f / 60); }

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame300Images100Texts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame300Images)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame100Texts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame300TurnedImages100Texts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame300SpinningImages100Texts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
