#include "engine/sdl/Platform.hpp"

#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/InputField.hpp"
#include "engine/Renderer.hpp"
#include "engine/ScreenshotFiles.hpp"
#include "engine/Toast.hpp"
#include "engine/sdl/AudioSystem.hpp"
#include "engine/sdl/Display.hpp"
#include "engine/sdl/EventTranslator.hpp"
#include "engine/sdl/FontLibrary.hpp"
#include "engine/sdl/KeyNames.hpp"
#include "engine/sdl/MixerOutput.hpp"
#include "engine/sdl/SdlLibraries.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/sdl/SilentOutput.hpp"
#include "engine/sdl/WindowMemory.hpp"
#include "reactive/Lifetime.hpp"

#include <chrono>
#include <ctime>
#include <optional>

namespace ff::engine {
namespace {

using namespace sdl;
using Clock = std::chrono::steady_clock;

// After a key the loop keeps drawing a little while: an input method answers a key over a
// connection of its own, which the loop does not watch.
constexpr std::chrono::milliseconds kKeyGrace{250};
// A focused field's caret shows and hides every this long.
constexpr Uint64 kCaretBlinkMs = 500;
// How often to look at a clip played once that is still sounding (its end stops its source).
constexpr double kClipCheck = 0.1;
// Without the display connection's descriptor the loop can only ask SDL this often.
constexpr double kNoDescriptorCheck = 0.01;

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
        memory(options.headless ? std::filesystem::path() : options.windowFile),
        fonts(options.font),
        audio(engine.resources(), openAudio(options)),
        events(engine.input(), engine.applicationResumed(), options.headless ? EventTranslator::Clipboard{}
                                                                             : EventTranslator::Clipboard{clipboardText}) {}

  void openDisplay() {
    std::string error = libraries.error();
    if (error.empty()) {
      if (options.headless) {
        display = Display::open(Target::Offscreen, error);
      } else {
        const WindowPlacement chosen = WindowMemory::choose(memory.load(), Display::displayAreas());
        display = Display::open(Target::Window, error, chosen);
        // A window that opens fullscreen keeps the windowed place it was given, for leaving it.
        if (display) memory.remember(chosen);
      }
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
    if (windowed()) {
      SDL_StartTextInput();
      notePlacement();
    }
  }

  bool windowed() const { return display && display->target() == Target::Window; }

  // Draws the active scene (or a black frame before the first one).
  bool drawFrame() {
    if (!renderer) return false;
    // The caret blinks in a window; a headless picture always shows it, so screenshots agree.
    const bool caret = !windowed() || (SDL_GetTicks64() / kCaretBlinkMs) % 2 == 0;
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
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTEDITING ||
          event.type == SDL_TEXTINPUT) {
        lastKey = Clock::now();
      }
      events.handle(event);
    }
    notePlacement();
    memory.writeIfSettled();
  }

  // Remembers where the window is; while fullscreen, the windowed place stays what it was.
  void notePlacement() {
    if (!windowed()) return;
    std::optional<WindowPlacement> now = display->placement();
    if (!now) return;
    if (display->fullscreen()) {
      if (!memory.current()) return;
      now = memory.current();
      now->fullscreen = true;
    }
    memory.remember(*now);
  }

  // The keys about the program: raised by the input phase.
  void command(KeyCommand command) {
    switch (command) {
      case KeyCommand::ToggleFullscreen: {
        std::string error;
        if (display && !display->setFullscreen(!display->fullscreen(), error)) log::errorf("{}", error);
        notePlacement();
        break;
      }
      case KeyCommand::ToggleMute:
        audio.setMuted(!audio.muted());
        toast(audio.muted() ? "Sound off" : "Sound on");
        break;
      case KeyCommand::SaveScreenshot: saveScreenshot(); break;
      default: break;
    }
  }

  void saveScreenshot() {
    const std::filesystem::path folder = ScreenshotFiles::folder();
    if (folder.empty()) {
      toast("Screenshot not saved: neither XDG_PICTURES_DIR nor HOME is set");
      return;
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::filesystem::path file = ScreenshotFiles::nextFile(folder, std::time(nullptr));
    std::string error = made ? made.message() : std::string();
    // The picture shows the game: a toast still up goes first, and the new one comes after.
    if (Scene* scene = engine.activeScene()) Toast::hide(*scene);
    if (!made && screenshot(file, error)) {
      log::infof("screenshot saved to {}", file.string());
      toast("Screenshot saved to " + file.string());
    } else {
      log::errorf("screenshot not saved to {}: {}", file.string(), error);
      toast("Screenshot not saved: " + error);
    }
  }

  bool screenshot(const std::filesystem::path& file, std::string& error) {
    if (!drawFrame()) {
      error = "nothing can be drawn: the display did not open";
      return false;
    }
    return display->savePng(file, error);
  }

  void toast(std::string text) {
    if (Scene* scene = engine.activeScene()) Toast::show(*scene, std::move(text));
  }

  // A key as the driver names it, through the same translation as the keyboard's.
  bool pressKey(std::string_view name, std::string& error) {
    const std::optional<SDL_Keysym> keysym = KeyNames::parse(name, error);
    if (!keysym) return false;
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym = *keysym;
    if (display && display->window()) down.key.windowID = SDL_GetWindowID(display->window());
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    events.handle(down);
    events.handle(up);
    return true;
  }

  // When the platform needs the next frame, for the idle loop.
  std::optional<double> due() {
    // Moves what the display server sent into SDL's queue, so the descriptor is quiet until more comes.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return 0.0;
    std::optional<double> due;
    auto soonest = [&due](double seconds) {
      if (!due || seconds < *due) due = seconds;
    };
    const auto now = Clock::now();
    if (lastKey && now - *lastKey < kKeyGrace) {
      soonest(std::chrono::duration<double>(*lastKey + kKeyGrace - now).count());
    }
    if (windowed()) {
      if (const InputField* field = engine.input().focused(); field && field->gameObject().activeInHierarchy()) {
        soonest(static_cast<double>(kCaretBlinkMs - SDL_GetTicks64() % kCaretBlinkMs) / 1000.0);
      }
      if (display->eventDescriptor() < 0) soonest(kNoDescriptorCheck);
    }
    if (auto write = memory.secondsUntilWrite()) soonest(*write);
    if (audio.endingClips()) soonest(kClipCheck);
    return due;
  }

  Engine& engine;
  PlatformOptions options;
  SdlLibraries libraries;
  WindowMemory memory;
  FontLibrary fonts;
  std::unique_ptr<Display> display;
  std::optional<TextureCache> textures;
  std::optional<TextPainter> texts;
  std::optional<SdlRenderer> renderer;
  AudioSystem audio;
  EventTranslator events;
  reactive::Lifetime lifetime;  // the subscription to the engine's key commands
  std::vector<FrameLoop::HookId> hooks;
  std::optional<IdleWait::SourceId> idleSource;
  std::optional<Clock::time_point> lastKey;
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
  if (s.windowed()) {
    s.hooks.push_back(frames.addHook(FramePhase::Render, "draw", [&s] {
      if (s.drawFrame()) s.display->present();
    }));
  }
  s.idleSource = frames.idle().addSource(
      "platform", [&s] { return s.due(); }, [&s] { return s.display ? s.display->eventDescriptor() : -1; });
  engine.input().commands().subscribe(s.lifetime, [&s](KeyCommand command) { s.command(command); });
  engine.setScreenshotFunction(
      [this](const std::filesystem::path& file, std::string& error) { return screenshot(file, error); });
  engine.setKeyFunction([&s](std::string_view name, std::string& error) { return s.pressKey(name, error); });
  log::infof("platform: {}, {}", s.display ? (s.windowed() ? "window" : "headless") : "no drawing",
             s.audio.output().silent() ? "silent audio" : "sound");
}

Platform::~Platform() {
  State& s = *state_;
  s.engine.setScreenshotFunction(nullptr);
  s.engine.setKeyFunction(nullptr);
  s.lifetime.end();
  if (s.idleSource) s.engine.frames().idle().removeSource(*s.idleSource);
  for (FrameLoop::HookId id : s.hooks) s.engine.frames().removeHook(id);
  s.notePlacement();
  s.memory.flush();
  if (s.windowed()) SDL_StopTextInput();
}

bool Platform::quitRequested() const { return state_->windowFailed || state_->events.quitRequested(); }

bool Platform::screenshot(const std::filesystem::path& file, std::string& error) { return state_->screenshot(file, error); }

bool Platform::fullscreen() const { return state_->display && state_->display->fullscreen(); }

bool Platform::muted() const { return state_->audio.muted(); }

bool Platform::windowed() const { return state_->windowed(); }

}  // namespace ff::engine
