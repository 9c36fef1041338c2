#include "DriverProcess.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ff::test {
namespace {

#ifdef FF_FARMFIGHT_SERVER
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How often each path (query left out) was asked for in `requests` ("GET /api/friend?x=1").
std::map<std::string, int> countPaths(const std::vector<std::string>& requests, std::size_t from) {
  std::map<std::string, int> counts;
  for (std::size_t i = from; i < requests.size(); ++i) {
    const std::string& line = requests[i];
    counts[line.substr(0, line.find_first_of("? "  , line.find(' ') + 1))]++;
  }
  return counts;
}

// One screen's case: how to get there from the home screen, how the connection goes (and comes
// back), and the requests its recovery reads once.
struct ScreenCase {
  const char* scene;
  std::vector<std::string> goThere;
  std::function<void(DevServer&, DriverProcess&)> goDown;
  std::function<void(DevServer&)> comeBack;
  std::map<std::string, int> reloads;
};

// A client on a screen while the game goes away: the "Reconnecting…" badge shows on that screen,
// and when the game is back it goes and the screen reads its data again exactly once. The home
// screen loses the server and the broker together (the push channel drops: nothing needs to be
// tapped); the land screen loses only the server, which a failed harvest finds out, and a probe
// notices it back without another tap.
TEST(ConnectionEndToEndTest, TheBadgeShowsWhileReconnectingAndTheScreenReadsItsDataOnceWhenBack) {
  const std::vector<ScreenCase> cases = {
      {"HomeScene",
       {},
       [](DevServer& server, DriverProcess&) {
         server.kill();
         server.killBroker();
       },
       // The server needs its broker as it starts.
       [](DevServer& server) {
         server.restartBroker();
         server.restart();
       },
       {{"GET /api/wallet/detail", 1},
        {"GET /api/wallet/storage", 1},
        {"GET /api/character/user", 1},
        {"GET /api/friend", 1},
        {"GET /api/friend/by-status", 1}}},
      {"Land",
       {"tap LandButton", "until scene Land 30", "until visible Plots/Plot1 30"},
       [](DevServer& server, DriverProcess& c) {
         server.kill();
         ASSERT_EQ(c.send("tap buttonHarvest"), R"({"ok":true})");
       },
       [](DevServer& server) { server.restart(); },
       {{"GET /api/user-plot/detail", 1}, {"GET /api/storage/warehouse", 2}, {"GET /api/character/user", 1}}},
  };
  const std::string ok = R"({"ok":true})";
  for (const ScreenCase& screen : cases) {
    SCOPED_TRACE(screen.scene);
    DevServer server({.recordRequests = true});
    const TempFolder folder(std::string("ff-connection-e2e-") + screen.scene);
    DriverProcess c(clientFlags(server, folder.path()));
    ASSERT_EQ(c.send(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
    ASSERT_EQ(c.send("type PF_Input " + server.demoPassword()), ok);
    ASSERT_EQ(c.send("tap Login_Button"), ok);
    ASSERT_EQ(c.send("until scene HomeScene 40"), ok);
    ASSERT_EQ(c.send("until text NamePlate/characterName Ember 30"), ok);
    for (const std::string& step : screen.goThere) ASSERT_EQ(c.send(step), ok) << step;
    // Whatever the screen asked for as it opened has been answered.
    ASSERT_EQ(c.send("wait 2"), ok);
    EXPECT_TRUE(contains(c.send("dump ConnectionBadge"), R"("visible":false)")) << "connected: no badge";

    screen.goDown(server, c);
    ASSERT_EQ(c.send("until visible ConnectionBadge 30"), ok) << c.send("dump ConnectionBadge");
    EXPECT_TRUE(contains(c.send("dump ConnectionBadge"), "Reconnecting…"));
    // Still down a while later: the badge stays.
    ASSERT_EQ(c.send("wait 3"), ok);
    EXPECT_TRUE(contains(c.send("dump ConnectionBadge"), R"("visible":true)"));

    const std::size_t before = server.apiRequests().size();
    screen.comeBack(server);
    ASSERT_EQ(c.send("until hidden ConnectionBadge 60"), ok) << c.send("dump ConnectionBadge");
    // The reloads arrive; then a while longer, to see that none comes twice.
    for (int i = 0; i < 60; ++i) {
      const auto counts = countPaths(server.apiRequests(), before);
      bool all = true;
      for (const auto& [path, n] : screen.reloads) all = all && counts.count(path) > 0 && counts.at(path) >= n;
      if (all) break;
      c.send("wait 0.5");
    }
    ASSERT_EQ(c.send("wait 5"), ok);
    const auto counts = countPaths(server.apiRequests(), before);
    for (const auto& [path, n] : screen.reloads) {
      EXPECT_EQ(counts.count(path) ? counts.at(path) : 0, n) << path;
    }
    EXPECT_EQ(c.send("scene").find(screen.scene) != std::string::npos, true) << "still on the screen";
    EXPECT_TRUE(contains(c.send("dump ConnectionBadge"), R"("visible":false)"));
    EXPECT_EQ(c.quit(), 0);
  }
}
#endif

}  // namespace
}  // namespace ff::test
