/*
 * Checks what outlives a server, first in-process and then with the real program. The first test
 * buys and sows, destroys the server, moves the shared clock and continues on the same database
 * with the old token. The second runs the binary twice on one database, signs in over HTTP,
 * compares the seeded demo and reads the printed output after a stop. It ends with two starts that
 * do not succeed and their exit statuses.
 */
#include "TestSupport.hpp"
#include "http/ApiError.hpp"
#include "rules/Catalog.hpp"

#include <fstream>
#include <set>
#include <sstream>

namespace ff::server::test {
namespace {

TEST(Persistence, EverythingSurvivesARestartOnTheSameDatabase) {
  // Declared before the servers so that the database's directory is removed after they are gone.
  TempDir dir;
  const std::string db = dir.file("game.db");
  auto clock = std::make_shared<ManualClock>(1'700'000'000);
  // Kept outside the inner scope to be used after the restart without a new login.
  std::string token;
  int plotId = 0;
  {
    TestServer server(std::nullopt, "", db, clock);
    auto alice = server.player("alice", "pw-alice");
    token = alice->token();
    ok<InventoryModel>(alice->post("shop/buy", Parameters{{"itemId", static_cast<int>(server.itemId("HAT_GIONG"))}, {"quantity", 3}}));
    plotId = ok<DataLandModel>(alice->get("user-plot/detail"))->userPlots->front()->id;
    ok<LandModel>(alice->post("user-plot/forest",
                              Parameters{{"plantId", ok<PlantModel>(alice->get("plant/get-default"))->id}, {"plotId", plotId}}));
  }
  // Time moves while no server is running. The plot is ripe afterwards because growth is worked
  // out from the stored sowing time, not counted by a running server.
  clock->advance(3600);
  TestServer again(std::nullopt, "", db, clock);
  ApiClient alice(again.port());
  alice.setToken(token);
  EXPECT_FLOAT_EQ(ok<WalletModel>(alice.get("wallet/detail"))->balance, 492.5f) << "the session and the wallet are kept";
  EXPECT_EQ(ok<DataLandModel>(alice.get("user-plot/detail"))->userPlots->front()->isHarvest, 1) << "it grew meanwhile";
  EXPECT_GT(ok<QuantityHavestModel>(alice.post("user-plot/harvest", Parameters{{"id", plotId}}))->harvestQuantity, 0);
  // The old token proved the session was kept; a new login proves that the account and its
  // password were kept too.
  EXPECT_FALSE(again.login("alice", "pw-alice").empty());
  EXPECT_EQ(again.app().database().schemaVersion(), 1);
}

// The program itself: flags, the demo account, the ready line, a clean stop on SIGTERM.
TEST(Persistence, TheProgramSeedsTheDemoAndStopsCleanly) {
  TempDir dir;
  // Chosen before the start so that the client knows where to connect. Both runs use it, so the
  // first server must have let go of it before the second starts.
  const int port = freePort();
  const std::string out = dir.file("out.txt");
  const std::string binary = std::string(FF_BINARY_DIR) + "/server/farmfight-server";
  for (int run = 0; run < 2; ++run) {
    // The second run is given another password, which the demo and its friends then sign in with.
    const std::string password = run == 0 ? "demo-pass" : "demo-pass-2";
    const std::vector<std::string> argv{binary,          "--listen",        "127.0.0.1:" + std::to_string(port),
                                        "--db",          dir.file("g.db"), "--no-mqtt",
                                        "--seed-demo",   "--demo-password", password,
                                        "--password-cost", "min"};
    ChildProcess server(argv, out);
    // Waits up to 200 * 50 ms = 10 s for the port. If it stays closed the loop simply ends, and
    // the login below reports the failure.
    for (int i = 0; i < 200 && !portOpen(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ApiClient client(port);
    auto login = ok<LoginData>(client.post("auth/login", Parameters{{"username", "demo"}, {"password", password}}));
    ASSERT_TRUE(login);
    for (const char* name : {"mira", "tomas", "kenji"}) {
      ApiClient friendClient(port);
      const auto signedIn = friendClient.post("auth/login", Parameters{{"username", name}, {"password", password}});
      EXPECT_TRUE(ok<LoginData>(signedIn)) << "run " << run << ": " << name;
      // On the second run the accounts already exist, so the new password must replace the old one
      // and not merely be accepted beside it.
      if (run == 1) {
        const auto old = friendClient.post("auth/login", Parameters{{"username", name}, {"password", "demo-pass"}});
        EXPECT_EQ(refusal(old), code::kBadCredentials) << name;
      }
    }
    client.setToken(login->accessToken);
    auto warriors = ok<std::vector<Ref<WarriorModel>>>(client.get("character/user"));
    ASSERT_EQ(warriors->size(), 2u) << "run " << run << ": seeded once, not twice";
    // A warrior without the flag counts as 0, so a sum of 1 means one of the two is the default.
    EXPECT_EQ((*warriors)[0]->isDefault.value_or(0) + (*warriors)[1]->isDefault.value_or(0), 1);
    auto land = ok<DataLandModel>(client.get("user-plot/detail"));
    // The set drops repeats, so eight plots come down to the distinct statuses among them.
    std::set<int> statuses;
    for (const auto& plot : *land->userPlots) statuses.insert(plot->status);
    EXPECT_EQ(land->userPlots->size(), 8u);
    EXPECT_EQ(statuses, (std::set<int>{0, 1, 2})) << "empty, growing and ripe plots";
    std::set<std::string_view> groups;
    const auto stacks = ok<DataInventory>(client.get("storage", Parameters{{"page", 1}}));
    for (const auto& stack : *stacks->data) groups.insert(Catalog::item(stack->item->itemCode)->shopGroup);
    EXPECT_EQ(groups.size(), 6u) << "items of every shop group";
    EXPECT_GT(ok<WalletStorageModel>(client.get("wallet/storage"))->keyPoint, 0);
    EXPECT_EQ(ok<std::vector<Ref<Friend>>>(client.get("friend"))->size(), 2u);
    EXPECT_EQ(ok<std::vector<Ref<Friend>>>(client.get("friend/by-status", Parameters{{"status", "PENDING"}}))->size(), 1u);
    // Stops the server before its output is read, so that the file holds all it printed.
    EXPECT_EQ(server.stop(), 0) << "SIGTERM ends the server with status 0";
    std::ifstream printed(out);
    std::stringstream text;
    text << printed.rdbuf();
    EXPECT_NE(text.str().find("listening on http://127.0.0.1:" + std::to_string(port) + "/api/"), std::string::npos);
    // The password it was given is not echoed; only one it makes itself is shown.
    EXPECT_EQ(text.str().find(password), std::string::npos);
    EXPECT_NE(text.str().find("demo account: user \"demo\", the password given"), std::string::npos);
  }
  // A broker that does not answer keeps the server starting; a stop signal still ends it at once.
  const std::string admin = dir.file("admin.credentials");
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // permissions change and the program reads it.
  std::ofstream(admin) << "username=farmfight-server\npassword=x\n";
  std::filesystem::permissions(admin, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Nothing is listening on the broker port, which keeps the program in its starting phase. Its
  // own port is 0, as no client connects to it.
  ChildProcess waiting({binary, "--listen", "127.0.0.1:0", "--db", dir.file("w.db"), "--mqtt-port",
                        std::to_string(freePort()), "--mqtt-admin-file", admin, "--password-cost", "min"},
                       out);
  // Gives the program time to reach the wait for the broker, so the signal arrives during it. The
  // status is then 1, not the 0 of a server that had started.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(waiting.stop(), 1);

  std::vector<std::string> bad{binary, "--listen", "nowhere"};
  ChildProcess refused(bad, out);
  // The program ends by itself on the bad address; after this pause stop() reports the status it
  // chose.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(refused.stop(), 2) << "a bad flag value exits with status 2";
}

}  // namespace
}  // namespace ff::server::test
