// Built only along with the client (FF_FARMFIGHT names its program).
#ifdef FF_FARMFIGHT

#include "TestSupport.hpp"
#include "screens/DriverProcess.hpp"

#include <fmt/format.h>

namespace ff::server::test {
namespace {

// The game itself on two devices against the real server and broker: signing in on the second
// sends the first back to its sign-in screen, rather than leaving it playing without push messages.
TEST(SecondDevice, SigningInOnASecondDeviceSendsTheFirstToTheSignInScreen) {
  Broker broker;
  TestServer server(broker.port(), broker.adminFile());
  server.app().createUser("alice", "secret-pw");
  TempDir dir;
  auto device = [&](const std::string& name) {
    return std::make_unique<ff::test::DriverProcess>(std::vector<std::string>{
        "--api-url", fmt::format("http://127.0.0.1:{}/api/", server.port()), "--mqtt-port",
        std::to_string(broker.port()), "--prefs", dir.file(name + "/prefs.json"), "--cache-dir", dir.file(name + "/cache")});
  };
  auto signIn = [](ff::test::DriverProcess& client) {
    ASSERT_EQ(client.send("type UF_Input alice"), R"({"ok":true})");
    ASSERT_EQ(client.send("type PF_Input secret-pw"), R"({"ok":true})");
    ASSERT_EQ(client.send("tap Login_Button"), R"({"ok":true})");
    ASSERT_EQ(client.send("until scene HomeScene 60"), R"({"ok":true})");
  };

  auto first = device("first");
  signIn(*first);
  // The first device is listening once it has told the broker it is online.
  for (int i = 0; i < 100 && !server.app().push().isOnline("alice"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(server.app().push().isOnline("alice"));

  auto second = device("second");
  signIn(*second);
  EXPECT_EQ(first->send("until scene LoginScene 20"), R"({"ok":true})");
  EXPECT_EQ(second->send("frames 30"), R"({"ok":true})");
  EXPECT_EQ(second->send("scene"), R"({"ok":true,"scene":"HomeScene","index":2})");
  EXPECT_EQ(first->quit(), 0);
  EXPECT_EQ(second->quit(), 0);
}

}  // namespace
}  // namespace ff::server::test

#endif  // FF_FARMFIGHT
