#include "models/Config.hpp"
#include "log/Log.hpp"
#include "engine/Preferences.hpp"
#include "net/HttpTransport.hpp"
#include "stores/HomeStore.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Poll.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ff {
namespace {

std::vector<std::string> lines;

struct HomeStoreTest : ::testing::Test {
  void SetUp() override {
    lines.clear();
    log::setLevel(log::Level::Debug);
    log::setSink([](log::Level, std::string_view text) { lines.emplace_back(text); });
  }
  void TearDown() override {
    log::setSink(nullptr);
    log::setLevel(log::Level::Info);
  }

  HttpTransport::Options options(std::string baseUrl) {
    return {std::move(baseUrl), [this]() -> std::optional<std::string> {
              if (!preferences.has(Config::ACCES_TOKEN_PREF)) return std::nullopt;
              return preferences.getString(Config::ACCES_TOKEN_PREF);
            }};
  }

  // Calls Home, checks what it wrote before any reply, and drives the request to its end.
  void callHome(HttpTransport& http, HomeStore& home, std::size_t requestsBefore, bool reachable = true) {
    home.Home();
    EXPECT_TRUE(home.State.Loading.peek());
    EXPECT_EQ(home.State.StateName.peek(), "LOADING");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "CALL Home IN STORE");
    if (reachable) {
      ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return server.requests().size() > requestsBefore; }));
    }
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return !home.State.Loading.peek(); }));
    EXPECT_EQ(http.requestsInFlight(), 0u);
  }

  test::LoopbackServer server;
  engine::Preferences preferences;
};

TEST_F(HomeStoreTest, SendsOnlyTheBearerTokenAndIgnoresASuccessfulReply) {
  preferences.setString(Config::ACCES_TOKEN_PREF, "tok-9");
  HttpTransport http(options(server.baseUrl()));
  HomeStore home(http);
  // Neither an envelope saying failure nor a body that is no JSON at all is read.
  for (const char* body : {R"({"success":0,"code":500,"message":"ignored"})", "<html>home</html>"}) {
    server.answerJson(body);
    callHome(http, home, server.requests().size());
    const auto request = server.last();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/home");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-9");
    EXPECT_FALSE(request.hasHeader("Content-Type"));
    EXPECT_TRUE(request.body.empty());
    // The reply is not read: the outcome and message stay as they were.
    EXPECT_FALSE(home.State.Success.peek()) << body;
    EXPECT_EQ(home.State.message.peek(), "") << body;
  }
  for (const auto& line : lines) EXPECT_EQ(line.find("tok-9"), std::string::npos) << line;
}

TEST_F(HomeStoreTest, AFailedRequestSaysConnectError) {
  struct Case {
    const char* name;
    bool reachable;
    int status;
  };
  const Case cases[] = {{"error status", true, 503}, {"not found", true, 404}, {"no server", false, 0}};
  for (const auto& c : cases) {
    HttpTransport http(options(c.reachable ? server.baseUrl() : test::refusedBaseUrl()));
    HomeStore home(http);
    server.answerJson("{}", c.status);
    callHome(http, home, server.requests().size(), c.reachable);
    EXPECT_FALSE(home.State.Success.peek()) << c.name;
    EXPECT_EQ(home.State.message.peek(), "Connect Error") << c.name;
    EXPECT_EQ(home.State.StateName.peek(), "LOADING") << c.name;
  }
  // Without a stored token the header still goes, with nothing after "Bearer".
  EXPECT_EQ(server.last().header("Authorization").rfind("Bearer", 0), 0u);
}

TEST_F(HomeStoreTest, AStoreGoneBeforeTheReplyDropsTheRequest) {
  server.answer([](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    response.set_content("{}", "application/json");
  });
  HttpTransport http(options(server.baseUrl()));
  {
    HomeStore home(http);
    home.Home();
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return !server.requests().empty(); }));
    EXPECT_EQ(http.currentRequests().size(), 1u);
  }
  // Taken off the wire with the store; nothing resumes into it (the sanitizer build reports any
  // such use).
  EXPECT_TRUE(http.currentRequests().empty());
  for (int i = 0; i < 20; ++i) http.poll();
}

}  // namespace
}  // namespace ff
