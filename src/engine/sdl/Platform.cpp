#include "engine/sdl/Platform.hpp"

#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/Renderer.hpp"
#include "engine/sdl/AudioSystem.hpp"
#include "engine/sdl/Display.hpp"
#include "engine/sdl/EventTranslator.hpp"
#include "engine/sdl/FontLibrary.hpp"
#include "engine/sdl/MixerOutput.hpp"
#include "engine/sdl/SdlLibraries.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/sdl/SilentOutput.hpp"

#include <optional>

namespace ff::engine {
namespace {

using namespace sdl;

std::unique_ptr<AudioOutput> openAudio(const PlatformOptions& options) {
  if (options.headless || options.mute) return std::make_unique<SilentOutput>();
  std::string error;
  if (auto mixer = MixerOutput::open(error)) return mixer;
  log::warnf("{}: playing without sound", error);
  return std::make_unique<SilentOutput>();
}

std::string clipboardText() {
  if (!SDL_HasClipboardText()) return {};
  SdlMemory<char> text(SDL_GetClipboardText());
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

// Everything one run of the platform holds, in the order it is built (and the reverse of the
// order it is torn down): SDL, the display, pictures and fonts, drawing, sound, input.
struct Platform::State {
  State(Engine& engine, PlatformOptions opts)
      : engine(engine),
        options(std::move(opts)),
        libraries(options.headless ? Video::Off : Video::On),
        fonts(options.font),
        audio(engine.resources(), openAudio(options)),
        events(engine.input(), engine.applicationResumed(), options.headless ? EventTranslator::Clipboard{}
                                                                             : EventTranslator::Clipboard{clipboardText}) {}

  void openDisplay() {
    std::string error = libraries.error();
    if (error.empty()) {
      display = Display::open(options.headless ? Target::Offscreen : Target::Window, error);
    }
    if (!display && !options.headless) {
      // No window (no display, a broken driver): say so, end the run, and still draw offscreen so
      // screenshots work.
      log::errorf("{}; run with --headless where there is no display", error);
      windowFailed = true;
      error.clear();
      display = Display::open(Target::Offscreen, error);
    }
    if (!display) {
      log::errorf("nothing can be drawn: {}", error);
      return;
    }
    textures.emplace(display->renderer(), engine.resources());
    texts.emplace(display->renderer(), fonts);
    renderer.emplace(display->renderer(), *textures, *texts);
    if (display->target() == Target::Window) SDL_StartTextInput();
  }

  // Draws the active scene (or a black frame before the first one).
  bool drawFrame() {
    if (!renderer) return false;
    // The caret blinks in a window; a headless picture always shows it, so screenshots agree.
    const bool caret = display->target() == Target::Offscreen || (SDL_GetTicks64() / 500) % 2 == 0;
    renderer->setFrame(display->pixelScale(), caret);
    renderer->setScaleQuality(engine.scaleQuality());
    if (const Scene* scene = engine.activeScene()) {
      SceneRenderer::draw(*scene, *renderer);
    } else {
      renderer->begin();
      renderer->end();
    }
    return true;
  }

  void pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) events.handle(event);
  }

  Engine& engine;
  PlatformOptions options;
  SdlLibraries libraries;
  FontLibrary fonts;
  std::unique_ptr<Display> display;
  std::optional<TextureCache> textures;
  std::optional<TextPainter> texts;
  std::optional<SdlRenderer> renderer;
  AudioSystem audio;
  EventTranslator events;
  std::vector<FrameLoop::HookId> hooks;
  bool windowFailed = false;
};

Platform::Platform(Engine& engine, PlatformOptions options)
    : state_(std::make_unique<State>(engine, std::move(options))) {
  State& s = *state_;
  s.openDisplay();
  FrameLoop& frames = engine.frames();
  s.hooks.push_back(frames.addHook(FramePhase::Input, "SDL events", [&s] { s.pollEvents(); }));
  s.hooks.push_back(frames.addHook(FramePhase::Update, "audio", [&s] {
    s.audio.update(s.engine.frames().deltaTime(), {s.engine.activeScene(), &s.engine.scenes().persistent()});
  }));
  if (s.display && s.display->target() == Target::Window) {
    s.hooks.push_back(frames.addHook(FramePhase::Render, "draw", [&s] {
      if (s.drawFrame()) s.display->present();
    }));
  }
  engine.setScreenshotFunction(
      [this](const std::filesystem::path& file, std::string& error) { return screenshot(file, error); });
  log::infof("platform: {}, {}", s.display ? (s.display->target() == Target::Window ? "window" : "headless") : "no drawing",
             s.audio.output().silent() ? "silent audio" : "sound");
}

Platform::~Platform() {
  State& s = *state_;
  s.engine.setScreenshotFunction(nullptr);
  for (FrameLoop::HookId id : s.hooks) s.engine.frames().removeHook(id);
  if (s.display && s.display->target() == Target::Window) SDL_StopTextInput();
}

bool Platform::quitRequested() const { return state_->windowFailed || state_->events.quitRequested(); }

bool Platform::screenshot(const std::filesystem::path& file, std::string& error) {
  State& s = *state_;
  if (!s.drawFrame()) {
    error = "nothing can be drawn: the display did not open";
    return false;
  }
  return s.display->savePng(file, error);
}

}  // namespace ff::engine
