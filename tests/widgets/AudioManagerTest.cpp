/*
 * Loads small JSON scenes and checks what reaches the two audio sources: looping background music
 * on one, one-shot effects on the other. Volumes come from stored preferences or from direct calls
 * to the manager, and button clicks arrive as simulated taps followed by a frame.
 */
#include "WidgetFixture.hpp"

#include "models/Config.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Button.hpp"

namespace ff::test {
namespace {

// "Plain" stands outside the "Audio" object and holds no reference to it, so its sound button has
// to find the manager in some other way, which the tag provides.
constexpr const char* kLayout = R"({"objects": [
  {"name": "Audio", "tag": "Audio",
   "components": [{"type": "AudioManager", "background": "sound/home", "soundButton": "sound/click",
                   "refs": {"musicSource": "Music", "SFXSource": "SFX"}}],
   "children": [{"name": "Music", "components": [{"type": "AudioSource", "loop": true}]},
                {"name": "SFX", "components": [{"type": "AudioSource"}]}]},
  {"name": "Plain", "components": [{"type": "Button"}, {"type": "SoundButton"}]}]})";

class AudioManagerTest : public WidgetFixture {
 protected:
  engine::AudioSource& music() { return component<engine::AudioSource>("Music"); }
  engine::AudioSource& effects() { return component<engine::AudioSource>("SFX"); }
};

TEST_F(AudioManagerTest, StartsTheBackgroundAtTheStoredMusicVolumeAndPlaysEffectsAtTheEffectsVolume) {
  load(kLayout);
  EXPECT_EQ(music().clip(), "sound/home");
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FLOAT_EQ(music().volume(), 1);  // no stored volume: 1

  // Stored after the scene has loaded, so a manager that read the effects volume only at load
  // would fail the check below.
  engine_->prefs().setFloat(Config::SFX_VOLUME, 0.25f);
  auto& manager = component<AudioManager>("Audio");
  manager.PlaySFXSource("sound/coin");
  manager.PlaySFXSource("sound/coin");
  EXPECT_FLOAT_EQ(effects().volume(), 0.25f);
  // The same clip played twice in a row counts twice; a repeat is neither merged nor dropped.
  EXPECT_EQ(effects().oneShotCount(), 2u);
  EXPECT_EQ(effects().lastOneShot(), "sound/coin");

  manager.ChangeVolumeMusic(0.5f);
  manager.ChangeVolumeSFX(0.75f);
  // No frame runs in between, so both changes must reach the sources at once.
  EXPECT_FLOAT_EQ(music().volume(), 0.5f);
  EXPECT_FLOAT_EQ(effects().volume(), 0.75f);
}

TEST_F(AudioManagerTest, SoundButtonPlaysTheButtonClipOncePerClick) {
  load(kLayout);
  auto& plain = object("Plain");
  plain.setActive(false);  // hiding and showing again must not add a second listener
  plain.setActive(true);
  engine_->input().tap(plain);
  engine_->runFrame();
  EXPECT_EQ(effects().oneShotCount(), 1u);
  EXPECT_EQ(effects().lastOneShot(), "sound/click");
}

TEST_F(AudioManagerTest, WithoutTaggedManagerButtonsStaySilent) {
  load(R"({"objects": [{"name": "Plain", "components": [{"type": "Button"}, {"type": "SoundButton"}]}]})");
  // With no manager to play through, the sound button adds no listener at all, rather than one
  // that does nothing when clicked.
  EXPECT_EQ(component<engine::Button>("Plain").listenerCount(), 0u);
  engine_->input().tap(object("Plain"));
  engine_->runFrame();  // nothing to play, nothing breaks
}

}  // namespace
}  // namespace ff::test
