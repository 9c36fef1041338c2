#include "DriverProcess.hpp"
#include "net/HttpTransportExcepton.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <string>

namespace ff::test {
namespace {

#ifdef FF_FARMFIGHT_SERVER
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The development server killed with SIGKILL, as a crash would end it, while the client runs:
// first before the sign-in, then in the middle of the session. Each time the client shows its clear
// message (the login screen's network panel, the warrior panel's error dialog with the transport's
// "can't reach" text), keeps running, and once the server is back the next action succeeds with the
// same sign-in, which the server kept through the crash.
TEST(ServerRestartEndToEndTest, AKilledServerIsAClearMessageAndTheNextActionAfterItsRestartSucceeds) {
  DevServer server;
  const TempFolder folder("ff-restart-e2e");
  const std::string ok = R"({"ok":true})";
  const std::string unreachable = HttpTransportExcepton::translate(1000);
  DriverProcess c(clientFlags(server, folder.path()));

  // Down before the sign-in: the network panel; its Try Again after the restart signs in.
  server.kill();
  ASSERT_EQ(c.send(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
  ASSERT_EQ(c.send("type PF_Input " + server.demoPassword()), ok);
  ASSERT_EQ(c.send("tap Login_Button"), ok);
  ASSERT_EQ(c.send("until visible errorNetwork 30"), ok) << c.send("dump LoginScreen");
  EXPECT_TRUE(contains(c.send("dump invalidate"), R"("visible":false)")) << "a network failure is not a wrong password";
  server.restart();
  ASSERT_EQ(c.send("tap errorNetwork/Button_Try_Again"), ok);
  ASSERT_EQ(c.send("until scene HomeScene 40"), ok) << c.send("dump LoginScreen");
  ASSERT_EQ(c.send("until text NamePlate/characterName Ember 30"), ok);

  // Down in the middle of the session: a rename from the warrior panel fails with the panel's error
  // dialog, and the client runs on.
  ASSERT_EQ(c.send("tap buttonCharacterNumber"), ok);
  ASSERT_EQ(c.send("until text zendrikWarrior/characterName/Name Ember 30"), ok);
  server.kill();
  ASSERT_EQ(c.send("tap zendrikWarrior/characterName"), ok);
  ASSERT_EQ(c.send("until visible dialogChangeNameCharacter 30"), ok);
  ASSERT_EQ(c.send("type InputFieldCharacter Cinder"), ok);
  ASSERT_EQ(c.send("tap dialogChangeNameCharacter/Update"), ok);
  ASSERT_EQ(c.send("until visible /HomeScreen/zendrikWarrior/dialogError 30"), ok);
  EXPECT_EQ(c.send("until text /HomeScreen/zendrikWarrior/dialogError/Error_Dialog_BG/Content \"" + unreachable + "\" 5"), ok)
      << c.send("dump /HomeScreen/zendrikWarrior/dialogError");
  EXPECT_EQ(c.send("until text NamePlate/characterName Ember 1"), ok) << "nothing changed on the screen";

  // Back up: the dialog closed, the same rename again, and it is done on the server.
  server.restart();
  ASSERT_EQ(c.send("tap /HomeScreen/zendrikWarrior/dialogError/Error_Dialog_BG/buttonOk"), ok);
  ASSERT_EQ(c.send("until hidden /HomeScreen/zendrikWarrior/dialogError 10"), ok);
  if (!contains(c.send("dump dialogChangeNameCharacter"), R"("visible":true)")) {
    ASSERT_EQ(c.send("tap zendrikWarrior/characterName"), ok);
    ASSERT_EQ(c.send("until visible dialogChangeNameCharacter 30"), ok);
    ASSERT_EQ(c.send("type InputFieldCharacter Cinder"), ok);
  }
  ASSERT_EQ(c.send("tap dialogChangeNameCharacter/Update"), ok);
  ASSERT_EQ(c.send("until hidden dialogChangeNameCharacter 30"), ok);
  EXPECT_EQ(c.send("until text NamePlate/characterName Cinder 30"), ok) << c.send("dump NamePlate");
  EXPECT_TRUE(contains(c.send("dump /HomeScreen/zendrikWarrior/dialogError"), R"("visible":false)"));
  EXPECT_EQ(c.quit(), 0);
}
#endif

}  // namespace
}  // namespace ff::test
