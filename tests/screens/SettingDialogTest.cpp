#include "ScreenFixture.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "models/Config.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/SignOutStore.hpp"

namespace ff::test {
namespace {

// The home screen's own error dialog and busy indicator: the settings panel has closed by the time a
// sign-out fails, so it shows the failure there.
const std::string kScreenError = "/HomeScreen/dialogError";
const std::string kScreenLoading = "/HomeScreen/loading";

class SettingDialogTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    prefs().setString(std::string(Config::ACCES_TOKEN_PREF), "tok-1");
    ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  }
  engine::Preferences& prefs() { return engine_->prefs(); }
  // Opens the panel as the player does: the menu, then its settings button.
  void openSettings() {
    ASSERT_EQ(run("tap MenuButton"), R"({"ok":true})");
    ASSERT_EQ(run("tap SettingButton"), R"({"ok":true})");
    ASSERT_TRUE(visible("SettingDialog"));
  }
  float slider(const std::string& name) { return object("SettingDialog/" + name).getComponent<engine::Slider>()->value(); }
  engine::AudioSource& source(const char* name) { return *object(std::string("Audio/") + name).getComponent<engine::AudioSource>(); }
  std::size_t signOutRequests() {
    std::size_t n = 0;
    for (const auto& r : server_.requests()) n += r.target == "/api/user/signout" ? 1 : 0;
    return n;
  }
};

TEST_F(SettingDialogTest, OpeningShowsTheStoredValuesWithoutWritingThem) {
  prefs().setFloat(std::string(Config::MUSIC_VOLUME), 0.25f);
  prefs().setFloat(std::string(Config::SFX_VOLUME), 0.5f);
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));  // its music starts at the stored volume
  const auto before = prefs().values();
  openSettings();
  EXPECT_FLOAT_EQ(slider("musicVolume"), 0.25f);
  EXPECT_FLOAT_EQ(slider("SFXVolume"), 0.5f);
  EXPECT_FLOAT_EQ(slider("graphicQuality"), 1.0f);  // nothing stored: the default
  EXPECT_EQ(prefs().values(), before);
  EXPECT_FALSE(prefs().has(Config::GRAPIC_QUALITY));
  EXPECT_FLOAT_EQ(source("MusicSource").volume(), 0.25f);
}

TEST_F(SettingDialogTest, TheSlidersStoreTheirValuesAndTheVolumesChangeAtOnce) {
  openSettings();
  ASSERT_TRUE(source("MusicSource").isPlaying());
  EXPECT_FLOAT_EQ(source("MusicSource").volume(), 1.0f);

  // The music slider at 0 silences the music at once and stores 0.
  ASSERT_EQ(run("slide SettingDialog/musicVolume 0"), R"({"ok":true,"value":0})");
  EXPECT_FLOAT_EQ(source("MusicSource").volume(), 0.0f);
  EXPECT_FLOAT_EQ(prefs().getFloat(Config::MUSIC_VOLUME, -1), 0.0f);

  ASSERT_EQ(run("slide SettingDialog/SFXVolume 0.25"), R"({"ok":true,"value":0.25})");
  EXPECT_FLOAT_EQ(source("SFXSource").volume(), 0.25f);
  EXPECT_FLOAT_EQ(prefs().getFloat(Config::SFX_VOLUME, -1), 0.25f);

  // The quality is stored, and the drawing follows it; no volume changes.
  EXPECT_EQ(engine_->scaleQuality(), engine::ScaleQuality::Linear);
  ASSERT_EQ(run("slide SettingDialog/graphicQuality 0.25"), R"({"ok":true,"value":0.25})");
  EXPECT_FLOAT_EQ(prefs().getFloat(Config::GRAPIC_QUALITY, -1), 0.25f);
  EXPECT_EQ(engine_->scaleQuality(), engine::ScaleQuality::Nearest);
  EXPECT_FLOAT_EQ(source("MusicSource").volume(), 0.0f);
  EXPECT_FLOAT_EQ(source("SFXSource").volume(), 0.25f);

  // Closed and opened again, the panel shows what it stored.
  ASSERT_EQ(run("tap SettingDialog/close"), R"({"ok":true})");
  EXPECT_FALSE(visible("SettingDialog"));
  openSettings();
  EXPECT_FLOAT_EQ(slider("musicVolume"), 0.0f);
  EXPECT_FLOAT_EQ(slider("graphicQuality"), 0.25f);
}

TEST_F(SettingDialogTest, TermsAndPrivacyShowTheirTextAndCloseOnOkButNotOnTheirBody) {
  openSettings();
  for (const char* which : {"Term", "Policy"}) {
    const std::string notice = std::string("SettingDialog/") + which + "Dialog";
    EXPECT_FALSE(visible(notice)) << which;
    ASSERT_EQ(run(std::string("tap ") + which), R"({"ok":true})");
    ASSERT_TRUE(visible(notice)) << which;
    EXPECT_FALSE(object(notice + "/Content").getComponent<engine::Text>()->text().empty()) << which;
    run("tap " + notice + "/Notice_Dialog_BG");
    EXPECT_TRUE(visible(notice)) << which;
    run("tap " + notice + "/buttonOk");
    EXPECT_FALSE(visible(notice)) << which;
    EXPECT_TRUE(visible("SettingDialog")) << which;
  }
}

// Without the server's "logout" push (no broker here), a sign-out the server accepted only closes the
// panel: the player stays on the home screen with the token.
TEST_F(SettingDialogTest, AnAcceptedSignOutClosesThePanelAndWaitsForTheServersPush) {
  openSettings();
  ASSERT_EQ(run("tap Logout"), R"({"ok":true})");
  EXPECT_FALSE(visible("SettingDialog"));
  EXPECT_FALSE(store<HomeDialogStore>().State().IsShowSettingDialog.get());
  ASSERT_TRUE(frameUntil([&] { return signOutRequests() == 1 && !store<SignOutStore>().State.Loading.get(); }));
  run("frames 2");
  EXPECT_EQ(server_.last().header("Authorization"), "Bearer tok-1");
  EXPECT_FALSE(store<SignOutStore>().State.Success.get().has_value());  // taken in and forgotten
  EXPECT_FALSE(visible(kScreenError));
  EXPECT_FALSE(visible(kScreenLoading));
  EXPECT_EQ(engine_->activeScene()->name(), "HomeScene");
  EXPECT_EQ(prefs().getString(Config::ACCES_TOKEN_PREF), "tok-1");
}

TEST_F(SettingDialogTest, AFailedSignOutShowsErrorOnTheScreenOutsideTheClosedPanelEachTime) {
  routeFailure("user/signout", "server text");
  for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
    openSettings();
    ASSERT_EQ(run("tap Logout"), R"({"ok":true})");
    EXPECT_FALSE(visible("SettingDialog")) << attempt;
    ASSERT_TRUE(frameUntil([&] { return visible(kScreenError); })) << attempt;
    EXPECT_EQ(object(kScreenError + "/Error_Dialog_BG/Content").getComponent<engine::Text>()->text(), "Error");
    EXPECT_EQ(store<SignOutStore>().State.Message.get(), "") << attempt;  // shown once, then emptied
    EXPECT_FALSE(visible(kScreenLoading)) << attempt;
    EXPECT_EQ(signOutRequests(), attempt);
    ASSERT_EQ(run("tap " + kScreenError + "/Error_Dialog_BG/buttonOk"), R"({"ok":true})");
    run("frames 2");
    EXPECT_FALSE(visible(kScreenError)) << attempt;
  }
  EXPECT_EQ(prefs().getString(Config::ACCES_TOKEN_PREF), "tok-1");  // still signed in
}

}  // namespace
}  // namespace ff::test
