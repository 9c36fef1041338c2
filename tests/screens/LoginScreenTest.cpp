/*
 * Drives the client as a process of its own, through text commands that it answers with JSON,
 * while the test itself plays the sign-in server. A test points a client at an address, fills in
 * the fields and taps the button with signIn(), then waits with "until" for the scene or panel
 * that the reply should bring. A refusal in a well-formed reply brings up "invalidate"; a missing,
 * broken or late reply brings up "errorNetwork". Requests are counted after quit(), when the
 * client can send no more.
 */
#include "DriverProcess.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Ports.hpp"
#include "support/SilentServer.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace ff::test {
namespace {

constexpr const char* kSignedIn = R"({"success":1,"code":0,"message":"","data":{
  "accessToken":"token-of-alice","refreshToken":"refresh-of-alice",
  "userInfo":{"id":7,"username":"alice","email":"alice@farm.test"}}})";
// The refusal sits in the body, as success 0 with a message, so the client has to read the reply
// to tell a wrong password from a broken server.
constexpr const char* kRefused = R"({"success":0,"code":401,"message":"Wrong user name or password","data":null})";
constexpr const char* kOk = R"({"ok":true})";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class LoginScreenTest : public ::testing::Test {
 protected:

  std::unique_ptr<DriverProcess> client(const std::string& baseUrl) {
    // Clients started by one test share a preferences file and a cache folder, which is how a
    // second start finds what the first one stored. GoogleTest builds a new fixture for each test,
    // so folder_ is not shared between tests.
    return std::make_unique<DriverProcess>(std::vector<std::string>{
        "--api-url", baseUrl, "--prefs", (folder_ / "prefs.json").string(), "--cache-dir", (folder_ / "cache").string()});
  }
  // The quotes keep the space inside the password; the server receives it without them. A failed
  // ASSERT here leaves this helper but not the test that called it.
  static void signIn(DriverProcess& c) {
    ASSERT_EQ(c.send("type UF_Input alice"), kOk);
    ASSERT_EQ(c.send("type PF_Input \"s3cret pass\""), kOk);
    ASSERT_EQ(c.send("tap Login_Button"), kOk);
  }

  TempFolder folder_{"ff-login"};
};

TEST_F(LoginScreenTest, SignInGoesToTheLoadingScreenAndTheNextStartFillsInTheUserName) {
  LoopbackServer server;
  server.answerJson(kSignedIn);
  auto c = client(server.baseUrl());
  EXPECT_EQ(c->send("scene"), R"({"ok":true,"scene":"LoginScene","index":0})");
  EXPECT_TRUE(contains(c->send("dump UF_Input"), R"("text":"")"));  // nothing stored yet
  signIn(*c);
  EXPECT_EQ(c->send("until scene LoadingScene 20"), kOk);
  const std::string prefs = c->send("prefs");
  EXPECT_TRUE(contains(prefs, R"("user_username":"alice")")) << prefs;
  // The driver prints a mask instead of the token, so this shows that a token is stored, not which
  // one.
  EXPECT_TRUE(contains(prefs, R"("acces_token_pref":"***")")) << prefs;
  EXPECT_EQ(c->quit(), 0);

  ASSERT_EQ(server.requests().size(), 1u);
  const RecordedRequest request = server.last();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/api/auth/login");
  EXPECT_EQ(request.body, R"({"username":"alice","password":"s3cret pass"})");
  EXPECT_FALSE(request.hasHeader("Authorization"));

  // The first client has already ended, so the name can only come from what it left on disk.
  auto again = client(server.baseUrl());
  EXPECT_TRUE(contains(again->send("dump UF_Input"), R"("text":"alice")"));
  EXPECT_EQ(again->quit(), 0);
}

TEST_F(LoginScreenTest, WrongPasswordShowsInvalidateUntilTryAgain) {
  LoopbackServer server;
  server.answerJson(kRefused);
  auto c = client(server.baseUrl());
  signIn(*c);
  EXPECT_EQ(c->send("until visible invalidate 20"), kOk);
  EXPECT_EQ(c->send("frames 5"), kOk);  // the reaction's second run, after clearing Message
  EXPECT_TRUE(contains(c->send("dump errorNetwork"), R"("visible":false)"));
  EXPECT_EQ(c->send("tap invalidate/Button_Try_Again"), kOk);
  EXPECT_EQ(c->send("until hidden invalidate 5"), kOk);
  EXPECT_EQ(c->send("frames 5"), kOk);
  EXPECT_TRUE(contains(c->send("scene"), "LoginScene"));
  EXPECT_EQ(c->quit(), 0);
  EXPECT_EQ(server.requests().size(), 1u);  // closing the panel does not sign in again
}

// The fields take a user name and a password of any length, and the sign-in sends them whole.
TEST_F(LoginScreenTest, LongUserNamesAndPasswordsAreSentWhole) {
  LoopbackServer server;
  server.answerJson(kRefused);
  auto c = client(server.baseUrl());
  std::string name;
  std::string password;
  for (int i = 0; i < 20; ++i) name += "farmer" + std::to_string(i);       // 150 characters
  for (int i = 0; i < 30; ++i) password += "pass-word" + std::to_string(i);  // 320 characters
  ASSERT_EQ(c->send("type UF_Input " + name), kOk);
  ASSERT_EQ(c->send("type PF_Input " + password), kOk);
  EXPECT_TRUE(contains(c->send("dump UF_Input"), R"("text":")" + name + R"(")"));
  ASSERT_EQ(c->send("tap Login_Button"), kOk);
  EXPECT_EQ(c->send("until visible invalidate 20"), kOk);
  EXPECT_EQ(c->quit(), 0);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.last().body, R"({"username":")" + name + R"(","password":")" + password + R"("})");
}

TEST_F(LoginScreenTest, ServerDownShowsTheNetworkPanelAndTryAgainSignsInAgain) {
  // The port is picked while nothing listens on it: the first sign-in finds no server, and the
  // server started later can take the same number, which the client was given once at its start.
  const int port = freePort();
  auto c = client("http://127.0.0.1:" + std::to_string(port) + "/api/");
  signIn(*c);
  EXPECT_EQ(c->send("until visible errorNetwork 20"), kOk);
  EXPECT_EQ(c->send("frames 5"), kOk);
  EXPECT_TRUE(contains(c->send("dump invalidate"), R"("visible":false)"));  // only the network panel

  // The server comes up on that port; the retry signs in with the fields as they are.
  httplib::Server server;
  // Written on the server's thread and read here after join(), so it needs no lock.
  std::string body;
  server.Post("/api/auth/login", [&](const httplib::Request& request, httplib::Response& response) {
    body = request.body;
    response.set_content(kSignedIn, "application/json");
  });
  ASSERT_TRUE(server.bind_to_port("127.0.0.1", port));
  // From here to the join the checks are EXPECTs: an ASSERT that returned early would destroy a
  // joinable std::thread, and that terminates the whole test program.
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  EXPECT_EQ(c->send("tap errorNetwork/Button_Try_Again"), kOk);
  EXPECT_TRUE(contains(c->send("dump errorNetwork"), R"("visible":false)"));
  EXPECT_EQ(c->send("until scene LoadingScene 20"), kOk);
  EXPECT_EQ(c->quit(), 0);
  // stop() makes listen_after_bind() return; without it the join would wait forever.
  server.stop();
  thread.join();
  EXPECT_EQ(body, R"({"username":"alice","password":"s3cret pass"})");
}

TEST_F(LoginScreenTest, ASecondTapWhileWaitingStartsASecondSignIn) {
  LoopbackServer server;
  server.answer([](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // both taps land while waiting
    response.set_content(kSignedIn, "application/json");
  });
  auto c = client(server.baseUrl());
  signIn(*c);
  // signIn() has tapped once already. The first reply is held for 700 ms, so this tap arrives with
  // that request still open, and it is sent as a request of its own instead of being ignored.
  EXPECT_EQ(c->send("tap Login_Button"), kOk);
  EXPECT_EQ(c->send("until scene LoadingScene 20"), kOk);
  EXPECT_EQ(c->quit(), 0);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(LoginScreenTest, ABrokenServerShowsTheNetworkPanelNotTheWrongPasswordPanel) {
  struct Case {
    const char* name;
    std::string reply;
    int status;
  };
  // The first reply has success 0 just like kRefused, but comes with HTTP status 500. The other
  // two arrive with status 200 and fail as JSON: one is a page, the other stops in the middle of a
  // string.
  const Case cases[] = {
      {"error status", R"({"success":0,"code":500})", 500},
      {"a page, not an envelope", "<html><body>Service Unavailable</body></html>", 200},
      {"half a body", R"({"success":1,"data":{"accessToken":"a)", 200},
  };
  for (const auto& c : cases) {
    LoopbackServer server;
    server.answerJson(c.reply, c.status);
    // The local variable hides the member function of the same name, even in its own initializer,
    // hence the "this->".
    auto client = this->client(server.baseUrl());
    signIn(*client);
    EXPECT_EQ(client->send("until visible errorNetwork 20"), kOk) << c.name;
    EXPECT_EQ(client->send("frames 5"), kOk);
    EXPECT_TRUE(contains(client->send("dump invalidate"), R"("visible":false)")) << c.name;
    EXPECT_EQ(client->quit(), 0);
  }
}

TEST_F(LoginScreenTest, AServerThatNeverAnswersShowsTheNetworkPanelAfterTheRequestTimeOut) {
  SilentServer silent;
  // Built directly because client() has no way to pass the time-out. Half a second keeps the test
  // short, and the 10 seconds given to "until" leave ample room for it.
  DriverProcess c({"--api-url", silent.baseUrl(), "--request-timeout", "0.5", "--prefs",
                   (folder_ / "prefs.json").string(), "--cache-dir", (folder_ / "cache").string()});
  signIn(c);
  EXPECT_EQ(c.send("until visible errorNetwork 10"), kOk);
  EXPECT_TRUE(contains(c.send("dump invalidate"), R"("visible":false)"));
  EXPECT_EQ(c.quit(), 0);
  // One accepted connection shows that the client did reach the server, so the panel came from the
  // time-out and not from a refused connection, and that it did not try again by itself.
  EXPECT_EQ(silent.accepted(), 1);
}

}  // namespace
}  // namespace ff::test
