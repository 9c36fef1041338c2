/*
 * Drives the "levelUpgrade" dialog of the Land scene by taps and checks what comes of them in
 * three places: the requests the test server recorded, the stores' state and what is visible. The
 * tests raise the dialog through LandDialogStore, and the plots read into LandStore beforehand
 * supply the land id that the upgrade request sends. A successful upgrade leads to one new read of
 * the profile and lowers the dialog's flag; a failed one leaves the dialog up with an error over
 * it.
 */
#include "ScreenFixture.hpp"
#include "engine/Text.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/LandStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/UpgradeLevelUserStore.hpp"

namespace ff::test {
namespace {

// The land screen's player level upgrade dialog, "levelUpgrade".
class UpgradeLevelUserTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    land();
  }
  // The land screen as the player comes to it: every panel closed.
  void land() {
    store<LandDialogStore>().ResetState();
    ASSERT_TRUE(engine_->scenes().loadNow("Land"));
  }
  void openDialog() {
    store<LandDialogStore>().ShowLvUpgradeLand();
    // The store call only changes state; the frame gives the dialog time to react before its
    // visibility is checked.
    run("frames 1");
    ASSERT_TRUE(visible("levelUpgrade"));
  }
  void readPlots(const std::string& data) {
    route("user-plot/detail", data);
    store<LandStore>().getLandDetail(true);
    ASSERT_TRUE(frameUntil([&] { return store<LandStore>().State.Success.get() == true; }));
  }
  // Matches from the start of the target only, so "/api/user-level/upgrade?userLandId=42" counts
  // for "/api/user-level/upgrade".
  std::size_t requestsTo(const std::string& prefix) {
    std::size_t n = 0;
    for (const auto& r : server_.requests()) n += r.target.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  bool flag() { return store<LandDialogStore>().State().IsShowLvUpgradeDialogLand.get(); }
};

TEST_F(UpgradeLevelUserTest, WithoutAPlotTheUpgradeSendsNothing) {
  openDialog();
  for (const char* plots : {"", R"({"userPlots":[]})"}) {
    // An entry without text skips the read, so the tap happens with no plots read; the other entry
    // is a successful read of an empty list.
    if (*plots) readPlots(plots);
    ASSERT_EQ(run("tap upgrade"), R"({"ok":true})");
    run("frames 3");
    EXPECT_EQ(requestsTo("/api/user-level/upgrade"), 0u) << plots;
    EXPECT_TRUE(visible("levelUpgrade")) << plots;
  }
}

TEST_F(UpgradeLevelUserTest, AnUpgradeUsesTheFirstPlotsLandReadsTheProfileAgainAndCloses) {
  // All four ids differ, so sending 42 proves that the first plot's userLandId was used, not its
  // id 5 or the second plot's 43.
  readPlots(R"({"userPlots":[{"id":5,"userLandId":42},{"id":6,"userLandId":43}]})");
  route("user-level/upgrade", R"({"level":4})");
  route("profile/detail", R"({"id":7,"level":4})");
  openDialog();
  ASSERT_EQ(run("tap upgrade"), R"({"ok":true})");
  ASSERT_TRUE(frameUntil([&] { return !visible("levelUpgrade"); }));
  EXPECT_FALSE(flag());
  std::string upgrade;
  for (const auto& r : server_.requests()) {
    if (r.target.rfind("/api/user-level/upgrade", 0) == 0) upgrade = r.method + " " + r.target + " " + r.body;
  }
  EXPECT_EQ(upgrade, R"(PUT /api/user-level/upgrade?userLandId=42 {"userLandId":42})");
  ASSERT_TRUE(frameUntil([&] { return store<ProfileStore>().State.Success.get() == true; }));
  EXPECT_EQ(store<ProfileStore>().State.Profile.get()->level, 4);

  // The upgrade was taken in once: the dialog opens again and stays open, on this visit and the next.
  openDialog();
  run("frames 3");
  EXPECT_TRUE(visible("levelUpgrade"));
  land();
  openDialog();
  run("frames 3");
  EXPECT_TRUE(visible("levelUpgrade"));
  // Both counts cover the whole test, so the two later openings sent no second upgrade and no
  // second profile read.
  EXPECT_EQ(requestsTo("/api/user-level/upgrade"), 1u);
  EXPECT_EQ(requestsTo("/api/profile/detail"), 1u);
}

TEST_F(UpgradeLevelUserTest, AFailedUpgradeShowsItsMessageInTheDialogAndDiscardCloses) {
  readPlots(R"({"userPlots":[{"id":5,"userLandId":42}]})");
  routeFailure("user-level/upgrade", "not enough");
  openDialog();
  ASSERT_EQ(run("tap upgrade"), R"({"ok":true})");
  ASSERT_TRUE(frameUntil([&] { return visible("levelUpgrade/dialogError"); }));
  EXPECT_FALSE(object("levelUpgrade/dialogError/Content").getComponent<engine::Text>()->text().empty());
  // The failure text has left the store once the dialog shows an error.
  EXPECT_EQ(store<UpgradeLevelUserStore>().State.Message.get(), "");
  EXPECT_TRUE(visible("levelUpgrade"));
  EXPECT_EQ(requestsTo("/api/profile/detail"), 0u);

  run("tap levelUpgrade/dialogError/Error_Dialog_BG/buttonOk");
  ASSERT_EQ(run("tap discard"), R"({"ok":true})");
  run("frames 1");
  EXPECT_FALSE(visible("levelUpgrade"));
  EXPECT_FALSE(flag());
}

}  // namespace
}  // namespace ff::test
