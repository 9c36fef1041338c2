/*
 * Checks what the keyboard does, at two levels. DesktopKeysTest loads the real layouts in this
 * process on a headless platform, so it can look into the stores and the input focus.
 * DesktopKeysProgramTest starts the client as a child process and judges it by driver replies, by
 * the requests its server receives and by the files it writes. On both levels a key acts on the
 * frontmost panel: Escape closes it as its backdrop would, and Enter presses its main button.
 */
#include "DriverProcess.hpp"
#include "ScreenFixture.hpp"
#include "engine/InputField.hpp"
#include "engine/sdl/Platform.hpp"
#include "net/HttpTransport.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/HomeDialogStore.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace ff::test {
namespace {

// The complete reply of a command that has nothing more to tell. A reply with further fields, such
// as that of "scene", does not equal it.
constexpr const char* kOk = R"({"ok":true})";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The real layouts in this process with the headless SDL platform, so keys take the keyboard's way.
class DesktopKeysTest : public ScreenFixture {
 protected:
  // The platform is built on the engine, so the engine has to exist by now. Headless and mute let
  // it run without a display or sound.
  void addServices() override {
    platform_ = std::make_unique<engine::Platform>(*engine_, engine::PlatformOptions{.headless = true, .mute = true});
  }
  // Released before the base fixture cleans up, because the platform was built on the engine that
  // the base owns.
  void TearDown() override {
    platform_.reset();
    ScreenFixture::TearDown();
  }
  // Gives a name even when no field has the focus, so one comparison covers both outcomes.
  std::string focused() {
    const engine::InputField* field = engine_->input().focused();
    return field ? field->gameObject().name() : "(none)";
  }

  std::unique_ptr<engine::Platform> platform_;
};

TEST_F(DesktopKeysTest, TabMovesTheFocusBetweenTheLoginFields) {
  ASSERT_TRUE(engine_->scenes().loadNow("LoginScene"));
  // Each step starts from the focus the last one left. The third Tab wraps from the password field
  // to the first field, Shift+Tab wraps back the other way, and Escape drops the focus.
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"Tab", "UF_Input"}, {"Tab", "PF_Input"}, {"Tab", "UF_Input"}, {"Shift+Tab", "PF_Input"}, {"Escape", "(none)"}};
  for (const auto& [key, field] : steps) {
    ASSERT_EQ(run("key " + key), kOk);
    EXPECT_EQ(focused(), field) << key;
  }
}

TEST_F(DesktopKeysTest, EscapeClosesTheFrontmostPanelOfTheHomeScreenAsItsBackdropWould) {
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  ASSERT_EQ(run("tap MenuButton"), kOk);
  ASSERT_EQ(run("tap SettingButton"), kOk);
  run("frames 1");
  ASSERT_TRUE(visible("SettingDialog"));
  ASSERT_EQ(run("key Escape"), kOk);
  // No frame is run in between, so the panel has to be gone by the time the key command has
  // answered.
  EXPECT_FALSE(visible("SettingDialog"));
  EXPECT_FALSE(store<HomeDialogStore>().State().IsShowSettingDialog.get()) << "closed through the panel's flag";

  // The error dialog in front of an open panel goes first; Enter presses its OK.
  store<HomeDialogStore>().ShowSetting();
  run("frames 1");
  ASSERT_TRUE(visible("SettingDialog"));
  ErrorDialogController::ShowDialogError(object("/HomeScreen/dialogError").handle(), "Something failed");
  ASSERT_EQ(run("key Escape"), kOk);
  EXPECT_FALSE(visible("/HomeScreen/dialogError"));
  EXPECT_TRUE(visible("SettingDialog"));
  ErrorDialogController::ShowDialogError(object("/HomeScreen/dialogError").handle(), "Something failed");
  ASSERT_EQ(run("key Return"), kOk);
  EXPECT_FALSE(visible("/HomeScreen/dialogError"));
  EXPECT_TRUE(visible("SettingDialog")) << "Enter on the settings panel, which has no main button, does nothing";
  ASSERT_EQ(run("key Return"), kOk);
  EXPECT_TRUE(visible("SettingDialog"));
  ASSERT_EQ(run("key Escape"), kOk);
  EXPECT_FALSE(visible("SettingDialog"));
  ASSERT_EQ(run("key Escape"), kOk);  // nothing open: nothing happens
  // With no panel left to close, Escape must not leave the home screen either.
  EXPECT_EQ(run("scene"), R"({"ok":true,"scene":"HomeScene","index":2})");
}

// A confirmation opened on top of the shop's or the inventory's purchase panel: Escape closes the
// frontmost panel first, through its flag as a tap on its backdrop does, and the panel below last.
TEST_F(DesktopKeysTest, EscapeClosesNestedConfirmationPanelsOneAtATimeFromTheFront) {
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  HomeDialogStore& dialogs = store<HomeDialogStore>();
  // Each panel has purchase and confirmation dialogs of its own, but both pairs follow the same
  // two store flags, so one sequence serves for both.
  const std::vector<std::pair<std::string, void (HomeDialogStore::*)()>> panels = {
      {"ShopDialog", &HomeDialogStore::ShowShop}, {"InventoryDialog", &HomeDialogStore::ShowInventory}};
  // Empty lists, so neither panel shows an error dialog of its own in front.
  const std::string empty = R"({"total":0,"page":"1","pageSize":"200","data":[]})";
  route("shop/search", empty);
  route("storage", empty);
  for (const auto& [panel, show] : panels) {
    SCOPED_TRACE(panel);
    (dialogs.*show)();
    // Waits until no request is under way, so a late answer cannot change the panel during the key
    // presses.
    ASSERT_TRUE(frameUntil([&] { return container_.get<HttpTransport>().currentRequests().empty(); }));
    run("frames 1");
    // An error dialog in front would take the first Escape and put every later step off by one.
    ASSERT_FALSE(visible(panel + "/dialogError"));
    // Three layers are now open: the panel, the purchase and its confirmation. Each Escape below
    // may take away just one of them.
    dialogs.ShowPurchaseShop();
    dialogs.ShowConfirmPurchaseShop();
    run("frames 1");
    ASSERT_TRUE(visible(panel + "/confirmPurchaseShop"));
    ASSERT_TRUE(visible(panel + "/purchaseShop"));
    ASSERT_EQ(run("key Escape"), kOk);
    EXPECT_FALSE(dialogs.State().IsShowConfirmPurchaseShopDialog.get());
    EXPECT_FALSE(visible(panel + "/confirmPurchaseShop"));
    EXPECT_TRUE(visible(panel + "/purchaseShop"));
    ASSERT_EQ(run("key Escape"), kOk);
    EXPECT_FALSE(dialogs.State().IsShowPurchaseShopDialog.get());
    EXPECT_FALSE(visible(panel + "/purchaseShop"));
    EXPECT_TRUE(visible(panel));
    ASSERT_EQ(run("key Escape"), kOk);
    EXPECT_FALSE(visible(panel));
  }
}

// A refused login in the API's envelope: success is 0 and data is null.
constexpr const char* kRefused = R"({"success":0,"code":401,"message":"Wrong user name or password","data":null})";

// The client program, headless, through the driver.
class DesktopKeysProgramTest : public ::testing::Test {
 protected:
  // Preferences and cache go into the temporary folder, so no sign-in or setting saved on this
  // machine reaches the client.
  std::unique_ptr<DriverProcess> client() {
    return std::make_unique<DriverProcess>(std::vector<std::string>{"--api-url", server_.baseUrl(), "--prefs",
                                                                    (folder_ / "prefs.json").string(), "--cache-dir",
                                                                    (folder_ / "cache").string()});
  }

  // Server and folder belong to the fixture and so outlive the client, which is a local variable
  // of the test.
  LoopbackServer server_;
  TempFolder folder_{"ff-keys"};
};

TEST_F(DesktopKeysProgramTest, EnterSignsInAndOnTheFailurePanelPressesTryAgain) {
  server_.answerJson(kRefused);
  auto c = client();
  ASSERT_EQ(c->send("type UF_Input alice"), kOk);
  // The quotes keep the space inside one argument of the command; they are not part of the
  // password, as the request body shows.
  ASSERT_EQ(c->send("type PF_Input \"s3cret pass\""), kOk);
  ASSERT_EQ(c->send("key Return"), kOk);
  ASSERT_EQ(c->send("until visible invalidate 20"), kOk);
  ASSERT_EQ(server_.requests().size(), 1u);
  const RecordedRequest request = server_.last();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/api/auth/login");
  EXPECT_EQ(request.body, R"({"username":"alice","password":"s3cret pass"})");

  EXPECT_EQ(c->send("frames 5"), kOk);
  // The keypad's Enter has to work like Return.
  ASSERT_EQ(c->send("key \"Keypad Enter\""), kOk);
  EXPECT_EQ(c->send("until hidden invalidate 5"), kOk);
  EXPECT_EQ(c->send("frames 5"), kOk);
  EXPECT_EQ(server_.requests().size(), 1u) << "Enter on the panel pressed its button, not the sign-in";
  // With the panel gone, Enter signs in again, which makes the second request.
  ASSERT_EQ(c->send("key Return"), kOk);
  EXPECT_EQ(c->send("until visible invalidate 20"), kOk);
  EXPECT_EQ(server_.requests().size(), 2u);
  EXPECT_EQ(c->quit(), 0);
}

TEST_F(DesktopKeysProgramTest, MAndF12SayWhatTheyDidInAToast) {
  const std::filesystem::path pictures = folder_ / "Pictures";
  ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);  // the child takes it along
  // The child gets its copy of the environment as it starts, so the variable can be removed right
  // afterwards and does not carry over into later tests.
  auto c = client();
  ::unsetenv("XDG_PICTURES_DIR");
  ASSERT_EQ(c->send("key M"), kOk);
  EXPECT_EQ(c->send("until text Toast \"Sound off\" 1"), kOk);
  ASSERT_EQ(c->send("key F12"), kOk);
  const std::string dump = c->send("dump Toast");
  // Compares the name up to "farmfight-", as the rest of it is left open here.
  EXPECT_TRUE(contains(dump, R"("text":"Screenshot saved to )" + pictures.string() + "/farmfight-")) << dump;
  // The toast has to be gone after 2.1 seconds: the check that follows allows no further waiting.
  EXPECT_EQ(c->send("wait 2.1"), kOk);
  EXPECT_EQ(c->send("until hidden Toast 0"), kOk);
  EXPECT_EQ(c->quit(), 0);
  // The test never creates the Pictures folder itself, so the client has to; one press of F12
  // leaves exactly one picture there.
  std::size_t shots = 0;
  for (const auto& entry : std::filesystem::directory_iterator(pictures)) shots += entry.path().extension() == ".png";
  EXPECT_EQ(shots, 1u);
}

}  // namespace
}  // namespace ff::test
