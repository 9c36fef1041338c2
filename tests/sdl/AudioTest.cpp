/*
 * Checks sound playback on three levels: AudioSource components driven by an AudioSystem with a
 * silent output, the same components inside a headless Platform, and a real mixer opened on its
 * own. The first two run on game time, so a test sets the sources' state, steps frames and then
 * reads isPlaying() or the voice count. The mixer test runs on the wall clock and has to wait for
 * a clip to end.
 */
#include "SdlFixture.hpp"
#include "engine/AudioSource.hpp"
#include "engine/EngineFixture.hpp"
#include "engine/Scene.hpp"
#include "engine/sdl/AudioSystem.hpp"
#include "engine/sdl/MixerOutput.hpp"
#include "engine/sdl/Platform.hpp"
#include "engine/sdl/SilentOutput.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace ff::engine {
namespace {

// All four sources sit under Audio, so destroying that one object removes them together. Lost and
// LostLoop name the same absent clip and differ in nothing but the loop flag.
constexpr std::string_view kSounds = R"({"objects": [
  {"name": "Audio", "tag": "Audio", "children": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "sound/loop", "loop": true, "volume": 0.8}]},
    {"name": "SFX", "components": [{"type": "AudioSource", "clip": "sound/click"}]},
    {"name": "Lost", "components": [{"type": "AudioSource", "clip": "sound/nothing"}]},
    {"name": "LostLoop", "components": [{"type": "AudioSource", "clip": "sound/nothing", "loop": true}]}
  ]}
]})";

// The silent output keeps the same state as the device would: loops go on, clips played once
// end after their length in game time, one-shots play on top.
class SilentAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::buildInline(engine_, scene_, kSounds); }
  // Both lookups are dereferenced unchecked: the name must exist in the scene and carry an
  // AudioSource.
  AudioSource& source(std::string_view name) { return *scene_.find(name)->getComponent<AudioSource>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) audio_.update(1.0 / 60, {&scene_});
  }
  // Valid because audio_ below is built with a SilentOutput; with another output type this cast
  // would be undefined behaviour.
  const sdl::SilentOutput& silent() const { return static_cast<const sdl::SilentOutput&>(audio_.output()); }

  testing::LogCapture log_;
  testing::TempAssets assets_;
  Engine engine_{assets_.options()};
  Scene scene_{"Sounds", 0, &engine_};
  // Declared last so that it is destroyed first, before the scene and the engine whose resources
  // it was given.
  sdl::AudioSystem audio_{engine_.resources(), std::make_unique<sdl::SilentOutput>()};
};

TEST_F(SilentAudioTest, LoopsGoOnClipsEndAndOneShotsPlayOnTopOfMusic) {
  AudioSource& music = source("Music");
  AudioSource& sfx = source("SFX");
  music.play();
  sfx.play();
  frames(3);  // 0.05 s
  EXPECT_TRUE(sfx.isPlaying());
  EXPECT_EQ(audio_.voices(), 2u);
  frames(6);  // 0.15 s: past the 0.1 s click
  EXPECT_FALSE(sfx.isPlaying()) << "a clip played once ends";
  EXPECT_EQ(audio_.voices(), 1u);
  sfx.playOneShot("sound/click");
  sfx.playOneShot("sound/click", 0.5f);
  music.playOneShot("sound/click");
  frames(60);  // 1 s: twice the music's length
  EXPECT_TRUE(music.isPlaying()) << "looping music goes on";
  EXPECT_EQ(silent().oneShotsPlayed(), 3u);
  EXPECT_FALSE(sfx.isPlaying()) << "one-shots do not start the source itself";
  EXPECT_FLOAT_EQ(music.volume(), 0.8f);
}

TEST_F(SilentAudioTest, MissingClipsInactiveAndDestroyedSourcesReleaseTheirVoices) {
  source("Lost").play();
  source("LostLoop").play();
  source("Music").play();
  frames(1);
  EXPECT_FALSE(source("Lost").isPlaying()) << "a missing clip played once ends at once";
  EXPECT_TRUE(source("LostLoop").isPlaying()) << "a missing loop stays on, silent";
  EXPECT_TRUE(log_.contains("sound \"sound/nothing\" not found"));
  scene_.find("Music")->setActive(false);
  frames(1);
  EXPECT_TRUE(source("Music").isPlaying()) << "its state is kept";
  // The voice left is LostLoop's: a loop without a clip still holds one, while Lost gave its own
  // up when it ended.
  EXPECT_EQ(audio_.voices(), 1u) << "but an inactive source sounds nothing";
  scene_.find("Music")->setActive(true);
  // Reactivating is enough to get the voice back; play() is not called again.
  frames(1);
  EXPECT_EQ(audio_.voices(), 2u);
  scene_.find("Audio")->destroy();
  scene_.endOfFrame();
  frames(1);
  EXPECT_EQ(audio_.voices(), 0u);
}

// Through the platform's frame hook, as the game runs it headless.
TEST(PlatformAudioTest, HeadlessRunsPlayLayoutMusicThroughTheSilentOutput) {
  testing::TempAssets assets;
  Engine engine(assets.options());
  Platform platform(engine, {.headless = true});
  ASSERT_TRUE(engine.scenes().loadNow("RenderScene"));
  engine.frames().runFor(2);
  auto& music = *engine.activeScene()->find("Music")->getComponent<AudioSource>();
  EXPECT_TRUE(music.isPlaying()) << "playOnStart and loop";
  // The flag changes in mid-play. Running 0.6 s covers a whole 0.5 s pass, so the end is reached
  // wherever in the clip the music was.
  music.setLoop(false);
  engine.frames().runFor(0.6);
  EXPECT_FALSE(music.isPlaying()) << "no longer looping: it ends after its half second";
}

// The real mixer on SDL's dummy audio driver (no sound card needed).
TEST(MixerOutputTest, PlaysLoopsOnceAndStopsOnTheDummyDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::TempAssets assets;
  std::string error;
  // Has to follow the setenv above, because SDL reads the variable when it initialises audio.
  auto mixer = sdl::MixerOutput::open(error);
  ASSERT_NE(mixer, nullptr) << error;
  const auto loop = mixer->start(assets.file("sound/loop.wav"), 0.5f, sdl::Loop::Forever);
  const auto once = mixer->start(assets.file("sound/click.wav"), 1, sdl::Loop::Once);
  ASSERT_NE(loop, sdl::AudioOutput::kNoVoice);
  ASSERT_NE(once, sdl::AudioOutput::kNoVoice);
  EXPECT_NE(loop, once);
  mixer->oneShot(assets.file("sound/click.wav"), 1);
  EXPECT_EQ(mixer->start(assets.file("sound/none.wav"), 1, sdl::Loop::Once), sdl::AudioOutput::kNoVoice);
  // Playback advances in real time here, so the test polls every 20 ms. The five seconds bound the
  // wait if the click never ends; normally the loop leaves after about 0.1 s.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer->playing(once) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(mixer->playing(once)) << "the 0.1 s click ended";
  EXPECT_TRUE(mixer->playing(loop));
  mixer->stop(loop);
  EXPECT_FALSE(mixer->playing(loop));
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace ff::engine
