#include "app/Client.hpp"

#include "app/AssetsFolder.hpp"
#include "app/GameComponents.hpp"
#include "app/GameInstaller.hpp"
#include "automation/Driver.hpp"
#include "engine/Engine.hpp"
#include "engine/sdl/Platform.hpp"
#include "engine/sdl/WindowMemory.hpp"
#include "net/HttpRequest.hpp"
#include "net/HttpTransportExcepton.hpp"
#include "net/ImageDownloader.hpp"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace ff {
namespace {

engine::EngineOptions engineOptions(const Settings& settings, const std::filesystem::path& assets) {
  engine::EngineOptions options;
  options.assets = assets;
  options.prefsFile = settings.prefsFile;
  options.prefsStorage = engine::PrefsStorage::File;
  options.timeStep = settings.fixedStep ? engine::TimeStep::Fixed : engine::TimeStep::Real;
  options.seed = settings.seed;
  return options;
}

std::filesystem::path pictureCache(const Settings& settings) {
  if (!settings.cacheDir.empty()) return settings.cacheDir;
  // Neither XDG_CACHE_HOME nor HOME: pictures still need a place for the length of the run.
  auto fallback = std::filesystem::temp_directory_path() / ("farmfight-images-" + std::to_string(::getuid()));
  log::infof("no cache folder is set: pictures go to {}", fallback.string());
  return fallback;
}

}  // namespace

std::filesystem::path Client::assetsDir() { return AssetsFolder::forThisProgram(); }

Client::Client(Settings settings) : settings_(std::move(settings)) {
  log::setLevel(settings_.logLevel);
  const std::filesystem::path assets = assetsDir();
  if (assets.empty()) {
    log::errorf("farmfight: no assets found in {} nor in {}", AssetsFolder::installedPlace().string(),
                AssetsFolder::sourcePlace().string());
  } else {
    log::infof("farmfight: assets from {}", assets.string());
    HttpTransportExcepton::useMessageTable(assets / "JsonFiles" / "HttpTransportMessages.json");
  }
  engine_ = std::make_unique<engine::Engine>(engineOptions(settings_, assets));
  engine::Engine& engine = *engine_;
  engine.prefs().markSecret(std::string(Config::ACCES_TOKEN_PREF));
  engine.prefs().markSecret(std::string(Config::REFRESH_TOKEN_PREF));

  engine::PlatformOptions platform;
  platform.headless = settings_.window == WindowMode::Headless;
  platform.mute = settings_.mute;
  platform.windowFile = engine::sdl::WindowMemory::defaultFile();
  platform_ = std::make_unique<engine::Platform>(engine, platform);

  // The platform's services, which the game's registrations and controllers build on.
  container_.bind<engine::Engine>(engine);
  // The one curl multi of the run: the picture downloader's requests and the HTTP transport's
  // (registered by the installer) share it, and the transport's frame hook polls it once a frame.
  auto& requests = container_.emplace<HttpRequestPool>();
  // An idle client sleeps until a reply arrives or curl's timer is due (the container, and the
  // pool with it, outlives the engine).
  engine.frames().idle().addSource(
      "network", [&requests] { return requests.secondsUntilDue(); }, [&requests] { return requests.readyDescriptor(); });
  auto& pictures = container_.emplace<ImageDownloader>(
      ImageDownloader::Options{.cacheDir = pictureCache(settings_),
                               .pool = &requests,
                               .connectTimeout = settings_.connectTimeout,
                               .requestTimeout = settings_.requestTimeout});
  // Downloaded pictures are shown through "Remote/<hash>" sprite paths, which name cache files.
  std::string prefix(ImageDownloader::kSpritePrefix);
  prefix.pop_back();  // without its "/"
  engine.resources().mountPictures(prefix, pictures.cacheDir());

  GameComponents::registerAll(engine.components(), container_);
  GameInstaller(container_, engine, settings_).InstallBindings();
  log::infof("farmfight: game server {}, push broker {}:{}", settings_.BASE_URL, settings_.MQTT_TCP_SERVER,
             settings_.MQTT_TCP_PORT);
  ready_ = engine.scenes().loadNow("LoginScene");
}

Client::~Client() {
  // The platform unhooks itself from the engine first; then the scenes end (their controllers,
  // waits and requests), and last the container's transport and downloader.
  platform_.reset();
  engine_.reset();
}

int Client::run(const std::atomic<bool>& stop) {
  if (settings_.drive) {
    automation::Driver driver(*engine_);
    return driver.runSource(*settings_.drive, std::cout);
  }
  return loop(stop);
}

bool Client::windowClosed() const { return platform_ && platform_->quitRequested(); }

int Client::loop(const std::atomic<bool>& stop) {
  engine::FrameLoop& frames = engine_->frames();
  // A signal sets `stop` on whichever thread takes it; a sleeping loop hears it within a slice.
  const auto stopSource = frames.idle().addSource("stop", [&stop]() -> std::optional<double> {
    if (stop.load()) return 0.0;
    return std::nullopt;
  });
  while (!stop.load() && !windowClosed()) {
    engine_->runFrame();
    // Paced to 60 frames a second at most, and asleep while nothing needs a frame.
    frames.waitForNextFrame();
  }
  frames.idle().removeSource(stopSource);
  return 0;
}

}  // namespace ff
