#include "DriverProcess.hpp"
#include "json/Codec.hpp"
#include "models/HttpTransportResponse.hpp"
#include "models/LoginModels.hpp"
#include "models/WarriorModels.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/TempFolder.hpp"

#include <httplib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace ff::test {
namespace {

#ifdef FF_FARMFIGHT_SERVER
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The client program, driven line by line, against the development server and its broker: the demo
// player opens the warrior panel from the home screen, makes the second warrior (Moss, a common
// one) the main warrior, renames it, and the home screen shows the new main warrior and its name.
// The server then holds the same: Moss, renamed, is the default warrior.
TEST(WarriorPanelEndToEndTest, SelectingAndRenamingAWarriorInThePanelShowsItOnTheHomeScreen) {
  DevServer server;
  const TempFolder folder("ff-warrior-e2e");
  const std::string ok = R"({"ok":true})";
  {
    DriverProcess c(clientFlags(server, folder.path()));
    ASSERT_EQ(c.send(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
    ASSERT_EQ(c.send("type PF_Input " + server.demoPassword()), ok);
    ASSERT_EQ(c.send("tap Login_Button"), ok);
    ASSERT_EQ(c.send("until scene HomeScene 30"), ok);
    ASSERT_EQ(c.send("until text NamePlate/characterName Ember 30"), ok) << c.send("dump NamePlate");
    ASSERT_EQ(c.send("until text characterNumber \"2 Characters\" 10"), ok);

    // The panel lists both warriors in the server's order and starts on the main one.
    ASSERT_EQ(c.send("tap buttonCharacterNumber"), ok);
    ASSERT_EQ(c.send("until visible zendrikWarrior 30"), ok);
    ASSERT_EQ(c.send("until text zendrikWarrior/gameParent/itemWarrior[0]/Name Ember 30"), ok);
    ASSERT_EQ(c.send("until text zendrikWarrior/gameParent/itemWarrior[1]/Name Moss 30"), ok);
    EXPECT_TRUE(contains(c.send("dump zendrikWarrior/buttonQuickSelect"), R"("interactable":false)"));
    if (const char* shot = std::getenv("FF_WARRIOR_SCREENSHOT")) c.send(std::string("screenshot ") + shot);

    // Moss in detail, then chosen as the main warrior: the panel closes and the home screen shows it.
    ASSERT_EQ(c.send("tap zendrikWarrior/gameParent/itemWarrior[1]"), ok);
    ASSERT_EQ(c.send("until text zendrikWarrior/characterName/Name Moss 30"), ok);
    EXPECT_TRUE(contains(c.send("dump zendrikWarrior/buttonQuickSelect"), R"("interactable":true)"));
    ASSERT_EQ(c.send("tap zendrikWarrior/buttonQuickSelect"), ok);
    ASSERT_EQ(c.send("until hidden zendrikWarrior 30"), ok);
    ASSERT_EQ(c.send("until text NamePlate/characterName Moss 30"), ok);
    EXPECT_TRUE(contains(c.send("dump character/Common"), R"("visible":true)"));
    // Renamed from the panel, through the change-name dialog of the home screen.
    ASSERT_EQ(c.send("tap buttonCharacterNumber"), ok);
    ASSERT_EQ(c.send("until text zendrikWarrior/characterName/Name Moss 30"), ok);
    ASSERT_EQ(c.send("tap zendrikWarrior/characterName"), ok);
    ASSERT_EQ(c.send("until visible dialogChangeNameCharacter 30"), ok);
    ASSERT_EQ(c.send("type InputFieldCharacter Thorn"), ok);
    ASSERT_EQ(c.send("tap dialogChangeNameCharacter/Update"), ok);
    ASSERT_EQ(c.send("until hidden dialogChangeNameCharacter 30"), ok);
    ASSERT_EQ(c.send("until text NamePlate/characterName Thorn 30"), ok);
    EXPECT_EQ(c.send("until text zendrikWarrior/gameParent/itemWarrior[1]/Name Thorn 30"), ok);
    ASSERT_EQ(c.send("tap zendrikWarrior/close"), ok);
    EXPECT_EQ(c.send("until hidden zendrikWarrior 30"), ok);
    EXPECT_TRUE(contains(c.send("dump character/Common"), R"("visible":true)"));
    EXPECT_EQ(c.quit(), 0);
  }

  httplib::Client api("127.0.0.1", server.apiPort());
  auto login = api.Post("/api/auth/login",
                        R"({"username":")" + std::string(DevServer::kDemoUser) + R"(","password":")" + server.demoPassword() + R"("})",
                        "application/json");
  ASSERT_TRUE(login);
  const auto account = json::decode<HttpTransportResponse<LoginData>>(login->body).Data;
  ASSERT_TRUE(account) << login->body;
  auto main = api.Get("/api/character/get-default", {{"Authorization", "Bearer " + account->accessToken}});
  ASSERT_TRUE(main);
  const auto warrior = json::decode<HttpTransportResponse<WarriorModel>>(main->body).Data;
  ASSERT_TRUE(warrior) << main->body;
  EXPECT_EQ(warrior->heroName, "Thorn");
  EXPECT_EQ(warrior->heroType, "Aidens");
}
#endif

}  // namespace
}  // namespace ff::test
