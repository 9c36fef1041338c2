#include "ScreenFixture.hpp"
#include "engine/Button.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "models/Config.hpp"
#include "stores/SignOutStore.hpp"

namespace ff::test {
namespace {

// The pause dialog on the combat screen's layout, opened as the combat screen will open it.
class PauseDialogTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    ASSERT_TRUE(engine_->scenes().loadNow("Combat"));
    ASSERT_FALSE(visible("pauseDialog"));
    pause();
  }
  void pause() {
    object("pauseDialog").setActive(true);
    run("frames 1");
    ASSERT_TRUE(visible("pauseDialog"));
  }
  std::size_t signOutRequests() {
    std::size_t n = 0;
    for (const auto& r : server_.requests()) n += r.target == "/api/user/signout" ? 1 : 0;
    return n;
  }
  std::string errorText() {
    return object("pauseDialog/dialogError/Content").getComponent<engine::Text>()->text();
  }
};

TEST_F(PauseDialogTest, ContinueAndRestartHideTheDialogSettingsShowsThePanelAndHomeLeaves) {
  for (const char* button : {"buttonContinue", "buttonRestartMatch"}) {
    ASSERT_EQ(run(std::string("tap ") + button), R"({"ok":true})");
    EXPECT_FALSE(visible("pauseDialog")) << button;
    EXPECT_EQ(engine_->activeScene()->name(), "Combat") << button;
    pause();
  }
  ASSERT_EQ(run("tap buttonSetting"), R"({"ok":true})");
  ASSERT_TRUE(visible("pauseDialog/Setting"));
  ASSERT_EQ(run("tap pauseDialog/Setting/close"), R"({"ok":true})");
  EXPECT_FALSE(visible("pauseDialog/Setting"));
  EXPECT_TRUE(visible("pauseDialog"));

  ASSERT_EQ(run("tap buttonBackToHome"), R"({"ok":true})");
  ASSERT_EQ(run("until scene HomeScene 5"), R"({"ok":true})");
}

// The confirmation's buttons are connected once: however often it was opened, one "Yes" is one
// sign-out.
TEST_F(PauseDialogTest, OneYesAfterManyConfirmationsStartsOneSignOut) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(run("tap buttonLogout"), R"({"ok":true})");
    ASSERT_TRUE(visible("DialogLogout"));
    ASSERT_EQ(run("tap Button_No"), R"({"ok":true})");
    EXPECT_FALSE(visible("DialogLogout"));
  }
  ASSERT_EQ(run("tap buttonLogout"), R"({"ok":true})");
  EXPECT_EQ(object("DialogLogout/Button_Yes").getComponent<engine::Button>()->listenerCount(), 1u);
  ASSERT_EQ(run("tap Button_Yes"), R"({"ok":true})");
  ASSERT_TRUE(frameUntil([&] { return signOutRequests() == 1 && !store<SignOutStore>().State.Loading.get(); }));
  run("frames 3");
  EXPECT_EQ(signOutRequests(), 1u);
  EXPECT_FALSE(store<SignOutStore>().State.Success.get().has_value());  // taken in; the push does the rest
  EXPECT_FALSE(visible("pauseDialog/dialogError"));
  EXPECT_FALSE(visible("pauseDialog/loading"));
}

TEST_F(PauseDialogTest, AFailedSignOutShowsErrorInTheDialog) {
  routeFailure("user/signout", "server text");
  ASSERT_EQ(run("tap buttonLogout"), R"({"ok":true})");
  ASSERT_EQ(run("tap Button_Yes"), R"({"ok":true})");
  ASSERT_TRUE(frameUntil([&] { return visible("pauseDialog/dialogError"); }));
  EXPECT_EQ(errorText(), "Error");
  EXPECT_EQ(store<SignOutStore>().State.Message.get(), "");
  EXPECT_FALSE(visible("pauseDialog/loading"));
}

// The settings panel it carries closes itself before its sign-out fails, and shows the failure in
// the pause dialog's error dialog; without music on the screen, its sliders still store.
TEST_F(PauseDialogTest, TheCarriedSettingsPanelShowsItsFailedSignOutInThePauseDialog) {
  ASSERT_EQ(run("tap buttonSetting"), R"({"ok":true})");
  ASSERT_EQ(run("slide pauseDialog/Setting/musicVolume 0.5"), R"({"ok":true,"value":0.5})");
  EXPECT_FLOAT_EQ(engine_->prefs().getFloat(Config::MUSIC_VOLUME, -1), 0.5f);

  routeFailure("user/signout", "server text");
  ASSERT_EQ(run("tap pauseDialog/Setting/Logout"), R"({"ok":true})");
  EXPECT_FALSE(visible("pauseDialog/Setting"));
  ASSERT_TRUE(frameUntil([&] { return visible("pauseDialog/dialogError"); }));
  EXPECT_EQ(errorText(), "Error");
  EXPECT_TRUE(visible("pauseDialog"));
}

}  // namespace
}  // namespace ff::test
