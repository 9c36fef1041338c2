#include "DriverProcess.hpp"
#include "support/LoopbackServer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace ff::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Sign in, the loading screen, and the home screen with what the server sent, through the real
// client and the driver.
TEST(HomeEndToEndTest, SignInLoadsAndShowsTheMainWarriorAndBalancesOnTheHomeScreen) {
  const std::map<std::string, std::string> data = {
      {"/api/auth/login", R"({"accessToken":"t","refreshToken":"r","userInfo":{"id":7,"username":"alice"}})"},
      {"/api/wallet/detail", R"({"balance":1234.5,"totalVexo":12,"totalDuska":3})"},
      {"/api/wallet/storage", R"({"totalVexo":40,"totalDuska":8,"keyPoint":2})"},
      {"/api/profile/rank/detail", R"({"userId":7,"username":"alice","rank":5})"},
      {"/api/character/user", R"([{"id":1,"uniqueNumber":"A1","heroName":"Pip","heroType":"Aidens","level":2,"isDefault":0},
                                  {"id":2,"uniqueNumber":"B2","heroName":"Rowan","heroType":"Jez","level":7,"expPoint":45,
                                   "levelUpEpx":120,"attack":30,"speed":20,"defend":10,"isDefault":1}])"},
  };
  LoopbackServer server;
  server.answer([&data](const httplib::Request& request, httplib::Response& response) {
    auto it = data.find(request.path);
    response.set_content(R"({"success":1,"code":0,"message":"","data":)" + (it != data.end() ? it->second : "null") + "}",
                         "application/json");
  });
  const auto folder = std::filesystem::temp_directory_path() / ("ff-home-e2e-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  DriverProcess c({"--api-url", server.baseUrl(), "--mqtt-port", "1", "--prefs", (folder / "prefs.json").string(),
                   "--cache-dir", (folder / "cache").string()});
  ASSERT_EQ(c.send("type UF_Input alice"), R"({"ok":true})");
  ASSERT_EQ(c.send("type PF_Input secret"), R"({"ok":true})");
  ASSERT_EQ(c.send("tap Login_Button"), R"({"ok":true})");
  ASSERT_EQ(c.send("until scene LoadingScene 20"), R"({"ok":true})");
  ASSERT_EQ(c.send("until scene HomeScene 30"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text characterName Rowan 10"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text characterLevel \"Level 7\" 5"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text coinNumber 1234.5 5"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text vexoNumber 40 5"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text duskaNumber 8 5"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text rankUser 5 5"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text characterNumber \"2 Characters\" 5"), R"({"ok":true})");
  EXPECT_TRUE(contains(c.send("dump character/Legendary"), R"("visible":true)"));
  if (const char* shot = std::getenv("FF_HOME_SCREENSHOT")) c.send(std::string("screenshot ") + shot);
  EXPECT_EQ(c.quit(), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ff::test
