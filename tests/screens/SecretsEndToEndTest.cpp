#include "DriverProcess.hpp"
#include "engine/Preferences.hpp"
#include "models/Config.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ff::test {
namespace {

#ifdef FF_FARMFIGHT_SERVER

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every "Bearer " in `text` that is followed by anything but the mask, with a little context.
std::vector<std::string> unmaskedBearers(const std::string& text) {
  std::vector<std::string> found;
  for (std::size_t at = text.find("Bearer "); at != std::string::npos; at = text.find("Bearer ", at + 1)) {
    if (text.compare(at + 7, 3, "***") != 0) found.push_back(text.substr(at, 40));
  }
  return found;
}

// A whole session at debug level, through the client program and the driver, against the
// development server (also at debug level) and its broker: sign-in, the home screen, the arena and
// one battle, the land with a harvest, a chest opened, the shop with a purchase, the inventory, the
// friends panel, the warrior panel with a rename, the settings and sign-out. Neither program's
// standard output or standard error, nor the broker's, holds the demo password, either token the
// client kept, or a bearer value that is not masked.
TEST(SecretsEndToEndTest, ADebugSessionThroughEveryScreenLogsNoPasswordTokenOrBearerValue) {
  DevServerOptions options;
  options.logLevel = "debug";
  options.keepErrors = true;
  DevServer server(options);
  const TempFolder folder("ff-secrets-e2e");
  const auto prefsFile = folder / "prefs.json";
  const auto clientErrors = folder / "client.err";
  std::set<std::string> secrets{server.demoPassword()};
  auto keepTokens = [&] {
    engine::Preferences prefs(prefsFile);
    for (std::string_view key : {Config::ACCES_TOKEN_PREF, Config::REFRESH_TOKEN_PREF}) {
      const std::string value = prefs.getString(key);
      if (!value.empty()) secrets.insert(value);
    }
  };
  const std::string ok = R"({"ok":true})";
  std::string transcript;
  {
    DriverProcess c(clientFlags(server, folder.path(), {"--seed", "3", "--log-level", "debug"}), clientErrors.string());
    ASSERT_EQ(c.send(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
    ASSERT_EQ(c.send("type PF_Input " + server.demoPassword()), ok);
    ASSERT_EQ(c.send("tap Login_Button"), ok);
    ASSERT_EQ(c.send("until scene HomeScene 40"), ok);
    ASSERT_EQ(c.send("until text NamePlate/characterName Ember 30"), ok);
    keepTokens();
    ASSERT_EQ(secrets.size(), 3u) << "the password and both tokens";

    // The arena and one battle played to its result, then back home.
    ASSERT_EQ(c.send("tap PVEButton"), ok);
    ASSERT_EQ(c.send("until scene PVE 30"), ok);
    ASSERT_EQ(c.send("until text energy 0/7 30"), ok) << c.send("dump energy");
    ASSERT_EQ(c.send("tap buttonPlay"), ok);
    ASSERT_EQ(c.send("until scene Combat 30"), ok);
    ASSERT_EQ(c.send("until text battleRound1 0/7 30"), ok);
    ASSERT_EQ(c.send("wait 1"), ok);
    ASSERT_EQ(c.send("tap buttonChallenge"), ok);
    ASSERT_EQ(c.send("until visible resultDialog 30"), ok);
    ASSERT_EQ(c.send("tap resultDialog/buttonChooseLv"), ok);
    ASSERT_EQ(c.send("until scene PVE 30"), ok);
    ASSERT_EQ(c.send("tap buttonBackHome"), ok);
    ASSERT_EQ(c.send("until scene HomeScene 30"), ok);

    // The farm: once the default plant is stored, the land screen and a harvest of a ripe plot.
    // The driver's preference dump (masked) goes into the transcript that is scanned.
    for (int i = 0; i < 200 && c.send("prefs").find(std::string(Config::PLANT_DEFAULT)) == std::string::npos; ++i) {
      c.send("frames 10");
    }
    ASSERT_EQ(c.send("tap LandButton"), ok);
    ASSERT_EQ(c.send("until scene Land 30"), ok);
    ASSERT_EQ(c.send("until visible Plot1/harvest 30"), ok) << c.send("dump Plot1");
    ASSERT_EQ(c.send("tap Plot1/harvest"), ok);
    ASSERT_EQ(c.send("until hidden Plot1/harvest 30"), ok) << c.send("dump Plot1");
    ASSERT_EQ(c.send("tap buttonBackHome"), ok);
    ASSERT_EQ(c.send("until scene HomeScene 30"), ok);

    // The chests: one ruby chest opened, its result taken in, back home.
    ASSERT_EQ(c.send("tap RewardButton"), ok);
    ASSERT_EQ(c.send("until scene Reward 30"), ok);
    ASSERT_EQ(c.send("until text rubyChestName \"Ruby Chest\" 30"), ok);
    ASSERT_EQ(c.send("tap buttonOpenRuby"), ok);
    ASSERT_EQ(c.send("until visible resultRewad 30"), ok);
    ASSERT_EQ(c.send("until visible btnOk 5"), ok);
    ASSERT_EQ(c.send("tap btnOk"), ok);
    ASSERT_EQ(c.send("until hidden resultRewad 5"), ok);
    ASSERT_EQ(c.send("tap back"), ok);
    ASSERT_EQ(c.send("until scene HomeScene 30"), ok);

    // The shop and a purchase of a bag of seeds.
    ASSERT_EQ(c.send("tap MenuButton"), ok);
    ASSERT_EQ(c.send("tap ShopButton"), ok);
    ASSERT_EQ(c.send("until visible ShopDialog 30"), ok);
    ASSERT_EQ(c.send("until text ShopDialog/gameParent/ShopItem[0]/Name \"Sunwheat Seeds\" 30"), ok);
    ASSERT_EQ(c.send("tap ShopDialog/gameParent/ShopItem[0]/Button_Buy"), ok);
    ASSERT_EQ(c.send("until text ShopDialog/nameItemDetailShop \"Sunwheat Seeds\" 10"), ok);
    ASSERT_EQ(c.send("tap ShopDialog/btnBuy"), ok);
    ASSERT_EQ(c.send("until visible ShopDialog/confirmPurchaseShop 30"), ok);
    ASSERT_EQ(c.send("tap ShopDialog/buttonConfirm"), ok);
    ASSERT_EQ(c.send("until hidden ShopDialog/confirmPurchaseShop 30"), ok);
    ASSERT_EQ(c.send("until text ShopDialog/coinNumber 2497.5 30"), ok) << c.send("dump ShopDialog/coinNumber");
    ASSERT_EQ(c.send("tap ShopDialog/close"), ok);
    ASSERT_EQ(c.send("until hidden ShopDialog 30"), ok);

    // The inventory with its rows and the main warrior's card.
    ASSERT_EQ(c.send("tap MenuButton"), ok);
    ASSERT_EQ(c.send("tap InventoryButton"), ok);
    ASSERT_EQ(c.send("until visible InventoryDialog 30"), ok);
    ASSERT_EQ(c.send("until text InventoryDialog/Inventory_BG/characterInfo/characterName Ember 30"), ok);
    ASSERT_EQ(c.send("until visible InventoryDialog/Inventory_BG/gameParent/InventoryItem[1] 30"), ok);
    ASSERT_EQ(c.send("tap InventoryDialog/Inventory_BG/close"), ok);
    ASSERT_EQ(c.send("until hidden InventoryDialog 30"), ok);

    // The friends panel, its wider form and the requests tab.
    ASSERT_EQ(c.send("tap FriendButton"), ok);
    ASSERT_EQ(c.send("until visible listFriend/content/itemFriend[1] 30"), ok) << c.send("dump listFriend");
    ASSERT_EQ(c.send("tap FriendButton"), ok);
    ASSERT_EQ(c.send("tap TabFriendRequest"), ok);
    ASSERT_EQ(c.send("frames 30"), ok);
    ASSERT_EQ(c.send("tap FriendButton"), ok);

    // The warrior panel and a rename of the main warrior.
    ASSERT_EQ(c.send("tap buttonCharacterNumber"), ok);
    ASSERT_EQ(c.send("until text zendrikWarrior/characterName/Name Ember 30"), ok);
    ASSERT_EQ(c.send("tap zendrikWarrior/characterName"), ok);
    ASSERT_EQ(c.send("until visible dialogChangeNameCharacter 30"), ok);
    ASSERT_EQ(c.send("type InputFieldCharacter Cinder"), ok);
    ASSERT_EQ(c.send("tap dialogChangeNameCharacter/Update"), ok);
    ASSERT_EQ(c.send("until hidden dialogChangeNameCharacter 30"), ok);
    ASSERT_EQ(c.send("until text NamePlate/characterName Cinder 30"), ok);
    ASSERT_EQ(c.send("tap zendrikWarrior/close"), ok);
    ASSERT_EQ(c.send("until hidden zendrikWarrior 30"), ok);

    // The tokens as they are now (a refresh would have replaced them), then the settings and
    // sign-out, which empties both.
    keepTokens();
    ASSERT_EQ(c.send("tap MenuButton"), ok);
    ASSERT_EQ(c.send("tap SettingButton"), ok);
    ASSERT_EQ(c.send("until visible SettingDialog 30"), ok);
    ASSERT_EQ(c.send("tap Logout"), ok);
    ASSERT_EQ(c.send("until scene LoginScene 30"), ok) << c.send("scene");
    EXPECT_EQ(c.quit(), 0);
    transcript = c.transcript();
  }
  server.kill();  // nothing more is written while the logs are read

  std::vector<std::pair<std::string, std::string>> outputs{{"client standard output", transcript},
                                                           {"client standard error", readAll(clientErrors)}};
  for (const auto& file : server.logFiles()) outputs.emplace_back(file.filename().string(), readAll(file));
  // The logs are really at debug level and really carry the session, so a clean scan means something.
  EXPECT_NE(outputs[1].second.find("DEBUG"), std::string::npos) << "the client wrote no debug lines";
  EXPECT_NE(outputs[1].second.find(R"("accessToken":"***")"), std::string::npos) << "the sign-in reply was not logged";
  EXPECT_NE(outputs[1].second.find("rollRounds"), std::string::npos) << "the battle reply was not logged";
  EXPECT_NE(transcript.find(std::string("\"") + std::string(Config::ACCES_TOKEN_PREF) + "\":\"***\""), std::string::npos)
      << "the driver's preference dump shows the token's key, masked";
  for (const auto& [name, text] : outputs) {
    for (const auto& secret : secrets) {
      const std::size_t at = text.find(secret);
      EXPECT_EQ(at, std::string::npos) << name << " shows a secret: ..."
                                       << text.substr(at == std::string::npos ? 0 : (at > 60 ? at - 60 : 0), 120);
    }
    EXPECT_EQ(unmaskedBearers(text), std::vector<std::string>{}) << name;
  }
}

#endif

}  // namespace
}  // namespace ff::test
