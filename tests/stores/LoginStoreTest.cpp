/*
 * Signs in through an HTTP transport against a local test server and checks the request sent, the
 * store's observable state and what ends up in the preferences. The fixture seeds the preferences
 * as if someone had signed in before, so a success must replace that content and a failure must
 * leave it alone. The reply is taken in by polling the transport: login() starts the task, polls
 * it to its end and checks Loading on both sides. The tests then read the outcome and message, and
 * two of them also capture the log.
 */
#include "models/Config.hpp"
#include "log/Log.hpp"
#include "engine/Preferences.hpp"
#include "net/HttpTransport.hpp"
#include "stores/LoginStore.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Poll.hpp"
#include "support/SilentServer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace ff {
namespace {

// The token's key starts with a capital here but is accessToken in the refusal tables. The success
// test expects acc-1 to be stored, so this spelling has to be read too.
constexpr const char* kAccepted = R"({"success":1,"code":0,"message":"","data":{
  "AccessToken":"acc-1","refreshToken":"ref-1",
  "userInfo":{"id":4,"username":"ann","email":"ann@example.org","active":1,"deletedAt":null}}})";

struct LoginStoreTest : ::testing::Test {
  void SetUp() override {
    HttpTransportExcepton::useMessageTable(std::filesystem::path(FF_SOURCE_DIR) / "assets/JsonFiles/HttpTransportMessages.json");
    // What an earlier sign-in and the settings panel left behind.
    preferences.setString(std::string(Config::USER_USERNAME), "old");
    // Used twice: the transport's token callback reads it for the request, and the failure tests
    // look for it afterwards.
    preferences.setString(std::string(Config::ACCES_TOKEN_PREF), "old-token");
    // Has nothing to do with signing in, so it shows whether the preferences were replaced as a
    // whole or left untouched.
    preferences.setFloat(std::string(Config::MUSIC_VOLUME), 0.25f);
  }

  // The transport is a parameter because the one polled must be the one the store sends through. A
  // failed ASSERT leaves only this helper; the calling test goes on.
  void login(HttpTransport& transport, LoginStore& store) {
    auto task = store.Login("ann", "secret pw");
    EXPECT_TRUE(store.State.Loading.peek());
    // On a timeout the ASSERT returns here, so result() is not asked of an unfinished task.
    ASSERT_TRUE(test::pollUntil([&] { transport.poll(); }, [&] { return task.done(); }));
    task.result();
    EXPECT_FALSE(store.State.Loading.peek());
  }

  // Declaration order matters: the transport needs the server's address, and the store takes the
  // transport and the preferences. Destruction runs in reverse, so the store goes first.
  test::LoopbackServer server;
  engine::Preferences preferences;
  // Looks the token up when called instead of holding a copy: members are built before SetUp runs,
  // so old-token is not in the preferences yet.
  HttpTransport http{{server.baseUrl(), [this]() -> std::optional<std::string> {
                        if (!preferences.has(Config::ACCES_TOKEN_PREF)) return std::nullopt;
                        return preferences.getString(Config::ACCES_TOKEN_PREF);
                      }}};
  LoginStore store{http, preferences};
};

TEST_F(LoginStoreTest, ASuccessfulSignInReplacesEveryPreferenceWithTheFourKeys) {
  server.answerJson(kAccepted);
  login(http, store);
  EXPECT_EQ(store.State.Success.peek(), true);
  EXPECT_EQ(server.last().target, "/api/auth/login");
  EXPECT_EQ(server.last().body, R"({"username":"ann","password":"secret pw"})");
  EXPECT_EQ(server.last().header("Authorization"), "Bearer old-token");
  const auto& values = preferences.values();
  // Three entries were seeded and four keys are written, two of them shared (username and access
  // token). Merging would leave five entries; replacing leaves four.
  EXPECT_EQ(values.size(), 4u);
  EXPECT_EQ(preferences.getString(Config::USER_USERNAME), "ann");
  EXPECT_EQ(preferences.getString(Config::USER_EMAIL), "ann@example.org");
  EXPECT_EQ(preferences.getString(Config::ACCES_TOKEN_PREF), "acc-1");
  EXPECT_EQ(preferences.getString(Config::REFRESH_TOKEN_PREF), "ref-1");
  EXPECT_FALSE(preferences.has(Config::MUSIC_VOLUME));  // readers fall back to their default
}

TEST_F(LoginStoreTest, TheDebugLinesNeverShowTheTokens) {
  // The sink lambda captures nothing, so the vector it fills needs static storage. That also lets
  // content survive a repeated run, hence the clear().
  static std::vector<std::string> lines;
  lines.clear();
  log::setLevel(log::Level::Debug);
  log::setSink([](log::Level, std::string_view text) { lines.emplace_back(text); });
  server.answerJson(kAccepted);
  login(http, store);
  log::setSink(nullptr);
  log::setLevel(log::Level::Info);
  // Without these flags the token checks would pass on an empty log.
  bool sawReply = false, sawLoginData = false;
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("acc-1"), std::string::npos) << line;
    EXPECT_EQ(line.find("ref-1"), std::string::npos) << line;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    sawReply |= line.rfind("HttpTransport: ", 0) == 0;
    sawLoginData |= line.rfind("loginData: ", 0) == 0 && line.find("***") != std::string::npos;
  }
  EXPECT_TRUE(sawReply);
  EXPECT_TRUE(sawLoginData);
}

TEST_F(LoginStoreTest, RefusalsKeepThePreviousSignInAndSayError) {
  struct Case {
    const char* name;
    std::string reply;
    int status;
    std::string message;
  };
  // A readable reply that grants no sign-in gives "Error"; an error status or fields of the wrong
  // type give "Connect Error".
  const Case cases[] = {
      {"wrong password", R"({"success":0,"code":601,"message":"bad credentials"})", 200, "Error"},
      {"absent record", R"({"success":1,"data":null})", 200, "Error"},
      {"no account", R"({"success":1,"data":{"accessToken":"a","refreshToken":"r","userInfo":null}})", 200, "Error"},
      {"no token", R"({"success":1,"data":{"refreshToken":"r","userInfo":{"username":"ann"}}})", 200, "Error"},
      {"server failure", "oops", 500, "Connect Error"},
      // The right envelope with the wrong type in every field: unreadable, so nothing of it is kept.
      {"wrong types",
       R"({"success":1,"code":0,"message":"","data":{"accessToken":{"not":"a string"},"refreshToken":["r"],)"
       R"("userInfo":{"id":"four","username":{"not":"a string"},"email":{},"active":"yes","deletedAt":7}}})",
       200, "Connect Error"},
      {"wrong types in the account",
       R"({"success":1,"code":0,"message":"","data":{"accessToken":"a","refreshToken":"r",)"
       R"("userInfo":{"id":"four","username":{"not":"a string"},"email":{},"active":"yes"}}})",
       200, "Connect Error"},
  };
  // All rows share one store and one set of preferences, so a value changed by one row would also
  // fail the rows after it.
  for (const auto& c : cases) {
    server.answerJson(c.reply, c.status);
    login(http, store);
    EXPECT_EQ(store.State.Success.peek(), false) << c.name;
    EXPECT_EQ(store.State.Message.peek(), c.message) << c.name;
    EXPECT_EQ(preferences.getString(Config::USER_USERNAME), "old") << c.name;
    EXPECT_EQ(preferences.getString(Config::ACCES_TOKEN_PREF), "old-token") << c.name;
    EXPECT_FLOAT_EQ(preferences.getFloat(Config::MUSIC_VOLUME), 0.25f) << c.name;
  }
}

TEST_F(LoginStoreTest, ANetworkFailureSaysConnectError) {
  HttpTransport unreachable({test::refusedBaseUrl(), nullptr});
  // Shares the fixture's preferences, so the seeded token can be checked after the failure.
  LoginStore offline{unreachable, preferences};
  login(unreachable, offline);
  EXPECT_EQ(offline.State.Success.peek(), false);
  EXPECT_EQ(offline.State.Message.peek(), "Connect Error");
  EXPECT_EQ(preferences.getString(Config::ACCES_TOKEN_PREF), "old-token");
}

TEST_F(LoginStoreTest, ServerTroubleSaysConnectErrorAndOnlyARefusalSaysError) {
  static std::vector<std::pair<log::Level, std::string>> lines;
  log::setSink([](log::Level level, std::string_view text) { lines.emplace_back(level, text); });
  struct Case {
    const char* name;
    std::string reply;
    int status;
    std::string message;
    std::string logged;  // what the error line says
  };
  // The HTTP status is judged before the envelope: code 603 with status 200 is a refusal, while
  // the same code with status 401 is logged as code 1000. A 200 reply that cannot be parsed is
  // logged as code 1100.
  const Case cases[] = {
      {"wrong password", R"({"success":0,"code":603,"message":"bad credentials"})", 200, "Error",
       "LoginStore.Login: refused by the game server (code 603)"},
      {"no token", R"({"success":1,"data":{"userInfo":{"username":"ann"}}})", 200, "Error",
       "LoginStore.Login: refused: the reply holds no account or no access token"},
      {"error status", R"({"success":0,"code":500})", 500, "Connect Error",
       "LoginStore.Login: the game server cannot be reached (code 1000)"},
      {"error status with a refusal", R"({"success":0,"code":603})", 401, "Connect Error",
       "LoginStore.Login: the game server cannot be reached (code 1000)"},
      {"a page, not an envelope", "<html><body>Service Unavailable</body></html>", 200, "Connect Error",
       "LoginStore.Login: the game server's reply cannot be read (code 1100)"},
      {"half a body", R"({"success":1,"data":{"accessToken":"acc-1","userInfo":{"usern)", 200, "Connect Error",
       "LoginStore.Login: the game server's reply cannot be read (code 1100)"},
  };
  for (const auto& c : cases) {
    lines.clear();
    server.answerJson(c.reply, c.status);
    login(http, store);
    EXPECT_EQ(store.State.Success.peek(), false) << c.name;
    EXPECT_EQ(store.State.Message.peek(), c.message) << c.name;
    EXPECT_EQ(preferences.getString(Config::ACCES_TOKEN_PREF), "old-token") << c.name;
    // Other lines may be logged during the same sign-in, so one line with the right level and the
    // exact text is enough.
    const bool logged = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
      return line.first == log::Level::Error && line.second == c.logged;
    });
    EXPECT_TRUE(logged) << c.name;
  }
  log::setSink(nullptr);
}

TEST_F(LoginStoreTest, AServerThatNeverAnswersEndsTheSignInAsANetworkFailure) {
  test::SilentServer silent;
  // The timeout has to end the request before pollUntil gives up, or login() fails on its own
  // assertion.
  HttpTransport bounded({.baseUrl = silent.baseUrl(),
                         .accessToken = nullptr,
                         .requestTimeout = std::chrono::milliseconds(300)});
  LoginStore waiting{bounded, preferences};
  login(bounded, waiting);
  EXPECT_EQ(waiting.State.Success.peek(), false);
  EXPECT_EQ(waiting.State.Message.peek(), "Connect Error");
  // The timed-out request must be gone from the transport, not just reported as failed.
  EXPECT_EQ(bounded.requestsInFlight(), 0u);
  EXPECT_EQ(preferences.getString(Config::ACCES_TOKEN_PREF), "old-token");
}

}  // namespace
}  // namespace ff
