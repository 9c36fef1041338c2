/*
 * Runs the profile dialog inside the test process and checks it against the stores that feed it.
 * Data takes one path throughout: a test sets the server's reply, starts a read on a store, runs
 * frames until the outcome is in the store's State, and then looks at the texts, sprites and
 * visibility of the dialog's objects. Visibility takes another path, through flags in the home,
 * land and arena dialog stores, which take effect when a frame runs. The stores outlive a scene
 * load, so home() resets the home flags before it loads the scene again.
 */
#include "ScreenFixture.hpp"
#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "log/Log.hpp"
#include "net/ImageDownloader.hpp"
#include "screens/panels/ProfileDialogController.hpp"
#include "stores/HistoryMatchStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/RankUserStore.hpp"
#include "support/TempFolder.hpp"

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ff::test {
namespace {

// The picture the layout gives to a badge, and so the one to expect on a badge that the dialog has
// not touched.
constexpr const char* kLockedBadge = "Sprites/Profile/Badge_Locked";

class ProfileDialogTest : public ScreenFixture {
 protected:
  // With the picture cache, as the client runs, so the dialog can show the player's picture.
  void addServices() override { pictures_ = &addPictureCache(cache_.path()); }

  // A fresh home screen, whose profile dialog has not been opened yet, with every panel closed (as
  // when the player comes back to it).
  void home() {
    // Done before the load, so that the new scene starts with its flags closed; a flag left set by
    // an earlier round would show the dialog at once.
    store<HomeDialogStore>().ResetState();
    ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  }
  // The store call only sets a flag; the frame lets the dialog react to it. A failed ASSERT ends
  // this helper, not the test.
  void openProfile() {
    store<HomeDialogStore>().ShowProfile();
    run("frames 1");
    ASSERT_TRUE(visible("dialogProfile"));
  }
  // A read in progress can already hold false in Success, so Success alone would end the wait too
  // early; Loading has to be off as well. The extra frame gives the dialog time to take in the
  // outcome.
  template <class Store>
  void waitForOutcome(Store& s) {
    ASSERT_TRUE(frameUntil([&] { return s.State.Success.get().has_value() && !s.State.Loading.get(); }));
    run("frames 1");
  }
  std::vector<std::string> badgeSprites() {
    std::vector<std::string> sprites;
    engine::GameObject& list = object("dialogProfile/listBadge");
    // Sprites come back in child order, so index 0 is the first badge. A child without an Image
    // would be a null dereference here.
    for (std::size_t i = 0; i < list.childCount(); ++i) {
      sprites.push_back(list.child(i).getComponent<engine::Image>()->sprite());
    }
    return sprites;
  }
  std::string text(engine::GameObject& root, const std::string& name) {
    return root.require(name, "test").getComponent<engine::Text>()->text();
  }
  // The history rows: the visible children of gameParent.
  std::vector<engine::GameObject*> rows() {
    // activeInHierarchy() also depends on the parents, so the dialog must be open when this is
    // called: with the dialog hidden, the result is empty however many rows were built.
    std::vector<engine::GameObject*> out;
    engine::GameObject& parent = object("dialogProfile/gameParent");
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
      if (parent.child(i).activeInHierarchy()) out.push_back(&parent.child(i));
    }
    return out;
  }
  bool profileErrorShown() { return visible("dialogProfile/dialogError"); }

  TempFolder cache_{"ff-profile-pictures"};
  ImageDownloader* pictures_ = nullptr;
};

TEST_F(ProfileDialogTest, TheFirstLevelBadgesTurnGoldAndTheOthersKeepTheirLayoutPicture) {
  const std::string gold(ProfileDialogController::kGoldBadge);
  // The checks below compare sprite names only, and would pass even if no picture stood behind the
  // name.
  EXPECT_TRUE(engine_->resources().spriteFile(gold).has_value()) << "the gold badge has a picture";
  struct Case {
    int level;
    std::size_t gold;
  };
  // Five badges: level 3 gilds three, level 0 none, a level past the list all of them.
  for (const Case c : {Case{3, 3}, Case{0, 0}, Case{1, 1}, Case{9, 5}}) {
    // Loading the scene again brings back five locked badges, so the three gilded in the level 3
    // round cannot be mistaken for a result of the level 0 round.
    home();
    route("profile/detail", R"({"id":7,"username":"alice","level":)" + std::to_string(c.level) + "}");
    // The profile arrives while the dialog is still closed, so the level has to reach the badges
    // from the store when the dialog is shown.
    store<ProfileStore>().getProfile();
    waitForOutcome(store<ProfileStore>());
    openProfile();
    // For level 3 this becomes gold, gold, gold, locked, locked. The gold count is written out in
    // each case and stops at 5, so level 9 does not index past the end.
    std::vector<std::string> expected(5, kLockedBadge);
    for (std::size_t i = 0; i < c.gold; ++i) expected[i] = gold;
    EXPECT_EQ(badgeSprites(), expected) << "level " << c.level;
    // The names pin the order: the badges gilded first are the ones with the lowest numbers.
    EXPECT_EQ(object("dialogProfile/listBadge").child(0).name(), "Badge1");
    EXPECT_EQ(object("dialogProfile/listBadge").child(4).name(), "Badge5");
  }
}

TEST_F(ProfileDialogTest, HistoryRowsShowEachResultInItsColoursAndAreBuiltOncePerDialog) {
  home();
  log::setLevel(log::Level::Debug);
  // Static because the sink lambda has no captures and so cannot reach an ordinary local. It
  // outlives the test, hence the clear() for a repeated run in the same process.
  static std::vector<std::string> infoLines;
  infoLines.clear();
  log::setSink([](log::Level, std::string_view line) {
    // rfind() with position 0 looks at the start of the line only, which makes this a prefix test.
    if (line.rfind("Info clicked: ", 0) == 0) infoLines.emplace_back(line);
  });
  route("battle/enemy/history", R"({"total":4,"page":"1","pageSize":"100","data":[
      {"id":1,"battleResult":"DRAW","keyPoint":5,"expPoint":9,"characterType":"Knox"},
      {"id":2,"battleResult":"LOSE","keyPoint":5,"expPoint":9,"characterType":"Jez"},
      {"id":3,"battleResult":"WIN","keyPoint":2,"expPoint":15,"characterType":"Aidens"},
      {"id":4,"battleResult":"WIN","keyPoint":0,"expPoint":0,"characterType":"Zed"}]})");
  openProfile();
  store<HistoryMatchStore>().getHistoryMatch();
  waitForOutcome(store<HistoryMatchStore>());

  const engine::Color white{1, 1, 1, 1};
  const engine::Color red{1, 0, 0, 1};
  // A win is expected to leave the result text in the layout's own colour, so this value has to
  // change along with the layout.
  const engine::Color layoutColour = *engine::Color::parse("#FFB703");
  struct Row {
    std::string result, keys, exp;
    engine::Color colour;
    std::string thumbnail;
  };
  // The draw and the loss both come with keyPoint 5 and expPoint 9, and neither number is shown: a
  // draw is always worth +1 and a loss +0, both with no experience. Only the wins show what the
  // server sent, such as 2 and 15 for the third entry.
  const std::vector<Row> expected = {
      {"DRAW", "+1", "+0 EXP", white, "Sprites/Thumbnail_Warrior_Small_Epic"},
      {"LOSE", "+0", "+0 EXP", red, "Sprites/Thumbnail_Warrior_Small_Legend"},
      {"WIN", "+2", "+15 EXP", layoutColour, "Sprites/Thumbnail_Warrior_Small_Common"},
      // An unknown warrior type keeps the template's thumbnail.
      {"WIN", "+0", "+0 EXP", layoutColour, "Sprites/Thumbnail_Warrior_Small_Common"},
  };
  std::vector<engine::GameObject*> shown = rows();
  // An ASSERT, because the loop and the clicks below index the rows by the expected count.
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    engine::GameObject& row = *shown[i];
    EXPECT_EQ(text(row, "Match_Result"), expected[i].result) << i;
    EXPECT_EQ(row.require("Match_Result", "test").getComponent<engine::Text>()->color(), expected[i].colour) << i;
    EXPECT_EQ(text(row, "Blood_Value"), expected[i].keys) << i;
    EXPECT_EQ(text(row, "Exp_Value"), expected[i].exp) << i;
    EXPECT_EQ(row.require("Avatar_One", "test").getComponent<engine::Image>()->sprite(), expected[i].thumbnail) << i;
  }
  // The template is used up and gone.
  EXPECT_EQ(object("dialogProfile").find("Profile_BG")->childNamed("itemMatchHistory"), nullptr);

  // Each row's info button names its own row.
  shown[1]->require("Icon_Info", "test").getComponent<engine::Button>()->invoke();
  shown[3]->require("Icon_Info", "test").getComponent<engine::Button>()->invoke();
  // The numbers are positions counted from zero, not match ids: shown[1] holds the match with id 2
  // and logs 1, shown[3] holds id 4 and logs 3.
  EXPECT_EQ(infoLines, (std::vector<std::string>{"Info clicked: 1", "Info clicked: 3"}));
  // Sink and level belong to the log as a whole, not to this fixture, so they are put back for
  // whatever runs next.
  log::setSink(nullptr);
  log::setLevel(log::Level::Info);

  // A later history adds no rows and clears none.
  route("battle/enemy/history", R"({"total":1,"data":[{"id":9,"battleResult":"LOSE"}]})");
  store<HistoryMatchStore>().getHistoryMatch();
  // The size tells the new answer from the old one, which had four entries. Once it is in the
  // store, two more frames give the dialog the chance to react wrongly.
  ASSERT_TRUE(frameUntil([&] { return store<HistoryMatchStore>().State.ListHistoryMatch.get()->size() == 1; }));
  run("frames 2");
  shown = rows();
  ASSERT_EQ(shown.size(), expected.size());
  // The new list holds a single LOSE, so DRAW in the first row shows that the old rows were left
  // alone.
  EXPECT_EQ(text(*shown[0], "Match_Result"), "DRAW");
}

TEST_F(ProfileDialogTest, AnEmptyOrFailedHistoryBuildsNothingAndAFailureShowsItsMessageOnce) {
  home();
  openProfile();
  route("battle/enemy/history", R"({"total":0,"data":[]})");
  store<HistoryMatchStore>().getHistoryMatch();
  waitForOutcome(store<HistoryMatchStore>());
  EXPECT_TRUE(rows().empty());
  EXPECT_NE(object("dialogProfile").find("itemMatchHistory"), nullptr);  // still there for a later list

  routeFailure("battle/enemy/history", "no history");
  store<HistoryMatchStore>().getHistoryMatch();
  ASSERT_TRUE(frameUntil([&] { return profileErrorShown(); }));
  // The message is emptied once it has been shown, so the same failure does not bring the error up
  // a second time.
  EXPECT_EQ(store<HistoryMatchStore>().State.Message.get(), "");
  EXPECT_TRUE(rows().empty());
}

// The rank read writes false while it runs: with a rank held, the dialog keeps showing it and shows
// no error, during the read and after a failed one.
TEST_F(ProfileDialogTest, TheRankShowsWheneverOneIsHeldWhateverTheOutcomeSays) {
  home();
  route("profile/rank/detail", R"({"userId":7,"username":"alice","rank":5})");
  store<RankUserStore>().getRankUser();
  waitForOutcome(store<RankUserStore>());
  openProfile();
  EXPECT_EQ(object("dialogProfile/rankUser").getComponent<engine::Text>()->text(), "Rank: #5");

  // A read held by the server until the test lets it go.
  std::mutex gate;
  std::condition_variable opened;
  // Guarded by gate, since the test sets it and the handler reads it on a server thread. Because
  // the wait tests this flag, a notify that comes before the wait is not lost.
  bool open = false;
  server_.answer([&](const httplib::Request&, httplib::Response& response) {
    std::unique_lock lock(gate);
    opened.wait(lock, [&] { return open; });
    response.set_content(R"({"success":1,"code":0,"message":"","data":{"rank":3}})", "application/json");
  });
  store<RankUserStore>().getRankUser();
  run("frames 3");
  // Establishes the state under test: Success is false though nothing has failed, because the read
  // is still held. The dialog must show its loading sign here, not an error.
  ASSERT_EQ(store<RankUserStore>().State.Success.get(), false);
  ASSERT_TRUE(store<RankUserStore>().State.Loading.get());
  EXPECT_TRUE(visible("dialogProfile/loading"));
  EXPECT_FALSE(profileErrorShown());
  EXPECT_EQ(object("dialogProfile/rankUser").getComponent<engine::Text>()->text(), "Rank: #5");
  {
    std::lock_guard lock(gate);
    open = true;
  }
  opened.notify_all();
  // Waits for the text itself, which moves from 5 to 3 once the held reply is released.
  ASSERT_TRUE(frameUntil([&] { return object("dialogProfile/rankUser").getComponent<engine::Text>()->text() == "Rank: #3"; }));
  EXPECT_FALSE(visible("dialogProfile/loading"));

  server_.answer([](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"success":0,"code":400,"message":"no rank","data":null})", "application/json");
  });
  // This read really fails, yet rank 3 from the previous read is still held, so the text stays and
  // no error appears.
  store<RankUserStore>().getRankUser();
  waitForOutcome(store<RankUserStore>());
  EXPECT_EQ(object("dialogProfile/rankUser").getComponent<engine::Text>()->text(), "Rank: #3");
  EXPECT_FALSE(profileErrorShown());
}

TEST_F(ProfileDialogTest, WithoutARankAFailureShowsTheErrorAndEmptiesTheMessage) {
  home();
  openProfile();
  // The same kind of failure as in the test before, but with no rank held: now the error is shown,
  // and the text has a dash where the number would be.
  routeFailure("profile/rank/detail", "no rank");
  store<RankUserStore>().getRankUser();
  ASSERT_TRUE(frameUntil([&] { return profileErrorShown(); }));
  EXPECT_EQ(store<RankUserStore>().State.Message.get(), "");
  EXPECT_EQ(object("dialogProfile/rankUser").getComponent<engine::Text>()->text(), "Rank: -");
}

TEST_F(ProfileDialogTest, ShowsThePlayersPictureAndClosesOnEveryScreenButNotOnItsBody) {
  // A real picture from the source tree, so that the downloader has something it can accept and
  // cache.
  const std::filesystem::path svg = std::string(FF_SOURCE_DIR) + "/assets/Sprites/Home/Avatar_Default.svg";
  std::stringstream picture;
  picture << std::ifstream(svg).rdbuf();
  {
    // The server's thread looks up routes_ while it answers, so a direct write needs the lock. The
    // key is the part of the address after baseUrl(), matching the url built below.
    std::lock_guard lock(routesMutex_);
    routes_["avatar.svg"] = picture.str();
  }
  const std::string url = server_.baseUrl() + "avatar.svg";
  route("profile/detail", R"({"id":7,"level":2,"avatar":")" + url + R"("})");
  home();
  store<ProfileStore>().getProfile();
  waitForOutcome(store<ProfileStore>());
  openProfile();
  // The picture is a second download, begun after the profile has named its address, so the
  // profile's outcome alone is not enough to wait for. spritePath() gives the sprite name that
  // belongs to this address.
  ASSERT_TRUE(frameUntil([&] {
    return object("dialogProfile/imgUser").getComponent<engine::Image>()->sprite() == ImageDownloader::spritePath(url);
  }));

  // The body takes taps; the backdrop and the close button close the dialog, clearing the flag of
  // each screen that carries it.
  for (const char* close : {"dialogProfile", "dialogProfile/close"}) {
    // The land and arena flags are set too, although the home scene is the one loaded; otherwise
    // the checks that they end up false would prove nothing.
    store<LandDialogStore>().ShowProfileLand();
    store<PVEDialogStore>().ShowProfilePVE();
    openProfile();
    run("tap dialogProfile/Profile_BG");
    EXPECT_TRUE(visible("dialogProfile")) << close;
    run(std::string("tap ") + close);
    EXPECT_FALSE(visible("dialogProfile")) << close;
    EXPECT_FALSE(store<HomeDialogStore>().State().IsShowProfileDialog.get()) << close;
    EXPECT_FALSE(store<LandDialogStore>().State().IsShowProfileDialogLand.get()) << close;
    EXPECT_FALSE(store<PVEDialogStore>().State().IsShowProfileDialogPVE.get()) << close;
  }
}

// The land and arena screens carry the same dialog and show it from their own flags.
TEST_F(ProfileDialogTest, TheLandAndArenaScreensShowTheDialogFromTheirFlags) {
  route("profile/detail", R"({"id":7,"level":2})");
  // Read once, before either scene is loaded. The profile stays in its store, so the dialog of
  // each scene finds level 2 there.
  store<ProfileStore>().getProfile();
  waitForOutcome(store<ProfileStore>());
  struct Case {
    const char* scene;
    std::function<void()> show;
  };
  const std::vector<Case> cases = {
      {"Land", [&] { store<LandDialogStore>().ShowProfileLand(); }},
      {"PVE", [&] { store<PVEDialogStore>().ShowProfilePVE(); }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine_->scenes().loadNow(c.scene));
    run("frames 1");
    // Checked before show(), so that the dialog's appearance can be put down to this scene's own
    // flag.
    EXPECT_FALSE(visible("dialogProfile")) << c.scene;
    c.show();
    run("frames 1");
    ASSERT_TRUE(visible("dialogProfile")) << c.scene;
    // Level 2 gilds indexes 0 and 1, so these two checks sit on either side of the boundary.
    EXPECT_EQ(badgeSprites()[1], ProfileDialogController::kGoldBadge) << c.scene;
    EXPECT_EQ(badgeSprites()[2], kLockedBadge) << c.scene;
    run("tap dialogProfile/close");
    run("frames 1");
    EXPECT_FALSE(visible("dialogProfile")) << c.scene;
  }
}

}  // namespace
}  // namespace ff::test
