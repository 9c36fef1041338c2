// farmfight-enginetest: the automation driver on the test layouts, headless with a fixed time
// step, so driver scripts can be tried before the game's own screens exist.

#include "FixtureControllers.hpp"
#include "log/Log.hpp"
#include "automation/Driver.hpp"
#include "engine/Engine.hpp"
#include "engine/sdl/Platform.hpp"

#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"The automation driver on the engine's test layouts"};
  std::string assets = ff::fixtures::fixtureFolder();
  std::string prefs;
  std::string drive = "-";
  std::string scene = "LoginScene";
  std::string logLevel = "info";
  std::uint64_t seed = 0;
  std::string font;
  // These three are true from the start and are not read after parsing. They let a command line
  // carry the flags, while the Platform below gets fixed values.
  bool headless = true;
  bool fixedStep = true;
  bool mute = true;
  app.add_option("--assets", assets, "Folder of the layouts and templates")->check(CLI::ExistingDirectory);
  app.add_option("--prefs", prefs, "Preference file (default: kept in memory)");
  app.add_option("--drive", drive, "Driver script, or - for standard input");
  app.add_option("--scene", scene, "First scene");
  app.add_option("--seed", seed, "Random seed");
  app.add_option("--log-level", logLevel, "debug, info, warn, error or off")
      ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}));
  app.add_option("--font", font, "Font file (default: DejaVu Sans from the system)");
  app.add_flag("--headless", headless, "No window (always the case here)");
  app.add_flag("--mute", mute, "Silent audio (always the case here)");
  app.add_flag("--fixed-step", fixedStep, "1/60 s of game time per frame (always the case here)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error and returns 0 for a help request. Every other parse
    // failure becomes 2, leaving 1 for a scene that does not load.
    return app.exit(e) == 0 ? 0 : 2;
  }
  ff::log::Level level = ff::log::Level::Info;
  // The option check has already limited the name to the five listed levels.
  ff::log::parseLevel(logLevel, level);
  ff::log::setLevel(level);

  ff::engine::EngineOptions options;
  options.assets = assets;
  options.layouts = assets;
  options.prefsFile = prefs;
  // Without a file name, preferences live in memory and are gone when the program ends.
  options.prefsStorage = prefs.empty() ? ff::engine::PrefsStorage::Memory : ff::engine::PrefsStorage::File;
  options.seed = seed;
  ff::engine::Engine engine(options);
  // Marking the key and registering the controllers must come before the scene loads: its layout
  // names the controllers, and they write the token.
  engine.prefs().markSecret("acces_token_pref");
  ff::fixtures::registerFixtureControllers(engine.components());
  // Headless and silent: screenshots are drawn offscreen, no display or audio device needed.
  ff::engine::Platform platform(engine, {.headless = true, .mute = true, .font = font});
  if (!engine.scenes().loadNow(scene)) return 1;
  ff::automation::Driver driver(engine);
  // Standard output carries the answers, and the result of the run becomes the exit status.
  return driver.runSource(drive, std::cout);
}
