#include "DriverProcess.hpp"
#include "engine/Preferences.hpp"
#include "json/Codec.hpp"
#include "models/Config.hpp"
#include "models/HttpTransportResponse.hpp"
#include "models/WarriorModels.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace ff::test {
namespace {

#ifdef FF_FARMFIGHT_SERVER

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the result dialog's `result` text says, among the texts a battle can end with.
std::optional<std::string> shownResult(const std::string& dump) {
  for (const char* result : {"WIN", "DRAW", "LOSE", "win", "draw", "lose"}) {
    if (contains(dump, std::string(">") + result + "</color>")) return result;
  }
  return std::nullopt;
}

// The demo player, through the real client and the driver, against the development server and its
// broker: from the home screen to the arena, one battle played back on the combat screen to its
// result dialog, back to the map, then every battle left at once, and with no energy left a
// recharge from the combat screen. The server's own records agree with what the screens showed.
// FF_ARENA_SCREENSHOTS names a folder for pictures of the arena, a roll and the result.
TEST(BattleEndToEndTest, TheDemoWarriorFightsAgainstTheServerAndTheScreensShowItsResults) {
  DevServer server;
  const TempFolder folder("ff-battle-e2e");
  const char* shots = std::getenv("FF_ARENA_SCREENSHOTS");
  auto screenshot = [&](DriverProcess& c, const char* name) {
    if (shots) {
      EXPECT_TRUE(contains(c.send(std::string("screenshot ") + shots + "/" + name), R"("ok":true)"));
    }
  };

  DriverProcess c(clientFlags(server, folder.path(), {"--seed", "7"}));
  const std::string ok = R"({"ok":true})";
  ASSERT_EQ(c.send(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
  ASSERT_EQ(c.send("type PF_Input " + server.demoPassword()), ok);
  ASSERT_EQ(c.send("tap Login_Button"), ok);
  ASSERT_EQ(c.send("until scene HomeScene 40"), ok);
  ASSERT_EQ(c.send("until text characterName Ember 30"), ok);

  // The arena: the demo warrior (level 1, seven battles) opens the first node of the map.
  ASSERT_EQ(c.send("tap PVEButton"), ok);
  ASSERT_EQ(c.send("until scene PVE 30"), ok);
  ASSERT_EQ(c.send("until text energy 0/7 30"), ok) << c.send("dump energy");
  ASSERT_EQ(c.send("until text coinNumber 2500 30"), ok) << c.send("dump coinNumber");
  ASSERT_EQ(c.send("until text keysNumber 30 30"), ok) << c.send("dump keysNumber");
  const std::string map = c.send("dump map");
  EXPECT_TRUE(contains(map, R"("name":"Level1","active":true,"visible":true,"sprite":"Sprites/Button_Round_50_Active")")) << map;
  EXPECT_TRUE(contains(map, R"("name":"Level2","active":true,"visible":true,"sprite":"Sprites/PVE/Button_Round_50_Disable")")) << map;
  screenshot(c, "arena.png");

  // One battle: the dice roll to the server's rounds, then the result dialog.
  ASSERT_EQ(c.send("tap buttonPlay"), ok);
  ASSERT_EQ(c.send("until scene Combat 30"), ok);
  ASSERT_EQ(c.send("until text battleRound1 0/7 30"), ok);
  ASSERT_EQ(c.send("wait 1"), ok);
  ASSERT_EQ(c.send("tap buttonChallenge"), ok);
  ASSERT_EQ(c.send("until hidden buttonChallenge 1"), ok);
  ASSERT_EQ(c.send("until text battleRound1 1/7 30"), ok) << c.send("dump battleRound1");
  ASSERT_EQ(c.send("wait 1"), ok);
  screenshot(c, "combat-roll.png");
  ASSERT_EQ(c.send("until visible resultDialog 30"), ok);
  screenshot(c, "result.png");
  const std::string dialog = c.send("dump resultDialog");
  const std::optional<std::string> result = shownResult(dialog);
  ASSERT_TRUE(result) << dialog;
  EXPECT_TRUE(contains(dialog, R"("text":"Ember")")) << dialog;
  EXPECT_TRUE(contains(dialog, R"("text":"Level 1")")) << dialog;
  EXPECT_EQ(c.send("until visible buttonChallenge 1"), ok);

  // The server's own account of it: one battle in the history with the result shown, one battle
  // of energy used.
  const std::string token = engine::Preferences(folder / "prefs.json").getString(std::string(Config::ACCES_TOKEN_PREF));
  ASSERT_FALSE(token.empty());
  httplib::Client api("127.0.0.1", server.apiPort());
  const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
  auto history = api.Get("/api/battle/enemy/history?page=1&pageSize=100", bearer);
  ASSERT_TRUE(history);
  const auto page = json::decode<HttpTransportResponse<DataHistoryMatch>>(history->body).Data;
  ASSERT_TRUE(page && page->data) << history->body;
  ASSERT_EQ(page->data->size(), 1u) << history->body;
  EXPECT_EQ(page->data->front()->battleResult, *result);
  EXPECT_EQ(page->data->front()->characterName, "Ember");

  // Back to the map, which shows the energy used; then every battle left at once.
  ASSERT_EQ(c.send("tap resultDialog/buttonChooseLv"), ok);
  ASSERT_EQ(c.send("until scene PVE 30"), ok);
  ASSERT_EQ(c.send("until text energy 1/7 30"), ok) << c.send("dump energy");
  ASSERT_EQ(c.send("tap buttonPlay"), ok);
  ASSERT_EQ(c.send("until scene Combat 30"), ok);
  ASSERT_EQ(c.send("wait 1.2"), ok);  // Skip takes no taps in the screen's first second
  ASSERT_EQ(c.send("tap buttonSkipCombat"), ok);
  ASSERT_EQ(c.send("until text battleRound1 7/7 30"), ok) << c.send("dump battleRound1");
  ASSERT_EQ(c.send("until visible resultDialog 30"), ok);
  const std::string all = c.send("dump resultDialog");
  const std::optional<std::string> overall = shownResult(all);
  ASSERT_TRUE(overall) << all;
  EXPECT_TRUE(*overall == "win" || *overall == "draw") << "no battle loses keys on this server: " << all;
  ASSERT_EQ(c.send("tap resultDialog/buttonRestartMatch"), ok);
  history = api.Get("/api/battle/enemy/history?page=1&pageSize=100", bearer);
  ASSERT_TRUE(history);
  EXPECT_EQ(json::decode<HttpTransportResponse<DataHistoryMatch>>(history->body).Data->data->size(), 7u);

  // No energy left: Challenge offers the recharge, which the server grants for coins.
  ASSERT_EQ(c.send("tap buttonChallenge"), ok);
  ASSERT_EQ(c.send("until visible EnergyDialog 2"), ok);
  ASSERT_EQ(c.send("tap buttonYes"), ok);
  ASSERT_EQ(c.send("until hidden EnergyDialog 20"), ok);
  ASSERT_EQ(c.send("tap buttonChallenge"), ok);
  ASSERT_EQ(c.send("until text battleRound1 8/14 30"), ok) << c.send("dump battleRound1");
  EXPECT_EQ(c.quit(), 0);
}

#endif

}  // namespace
}  // namespace ff::test
