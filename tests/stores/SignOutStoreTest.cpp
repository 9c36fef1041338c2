/*
 * Checks that SignOutStore posts its request with the bearer token and reduces any result to
 * success or the single text "Error". signOut() starts a run, checks the state written at once,
 * and polls the transport until the task is done; the tests then read the outcome. The table
 * reuses one store, with a success before each row, so what a run resets is tested as well as what
 * it writes.
 */
#include "net/HttpTransport.hpp"
#include "stores/SignOutStore.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Poll.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace ff {
namespace {

// Keeps "no outcome yet" apart from false, and makes a failed comparison print a word. The
// optional is read only after the empty case is ruled out.
std::string show(const std::optional<bool>& outcome) { return !outcome ? "empty" : *outcome ? "true" : "false"; }

struct SignOutStoreTest : ::testing::Test {
  void SetUp() override {
    HttpTransportExcepton::useMessageTable(std::filesystem::path(FF_SOURCE_DIR) /
                                           "assets/JsonFiles/HttpTransportMessages.json");
  }

  // Runs one sign-out to its end, checking what is written before the reply comes.
  void signOut(const std::string& scenario) {
    // The two checks that follow run before the first poll, so the store has to empty the outcome
    // and set Loading inside the call, not when the reply arrives.
    auto task = store.signOut();
    EXPECT_EQ(show(store.State.Success.peek()), "empty") << scenario;
    EXPECT_TRUE(store.State.Loading.peek()) << scenario;
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return task.done(); })) << scenario;
    task.result();  // nothing escapes
    EXPECT_FALSE(store.State.Loading.peek()) << scenario;
  }

  // The transport needs the server's address and the store needs the transport, so this order must
  // stay.
  test::LoopbackServer server;
  HttpTransport http{{server.baseUrl(), [] { return std::optional<std::string>("tok-1"); }}};
  SignOutStore store{http};
};

TEST_F(SignOutStoreTest, AnyAcceptedReplyIsASuccessAndEveryFailedOneReadsError) {
  struct Case {
    const char* scenario;
    std::string body;
    int status;
    const char* outcome;
    const char* message;
  };
  // No result check: whatever the envelope carries, an accepted sign-out is a success. A refusal,
  // a failed request and an unreadable reply all read the same "Error", not their own texts.
  const std::vector<Case> cases = {
      {"accepted with no data", R"({"success":1,"code":0,"message":"","data":null})", 200, "true", ""},
      {"accepted with data", R"({"success":1,"code":0,"message":"","data":{"any":"thing"}})", 200, "true", ""},
      {"refused", R"({"success":0,"code":603,"message":"session gone"})", 200, "false", "Error"},
      {"failed request", "{}", 500, "false", "Error"},
      {"unreadable reply", "<html>gateway</html>", 200, "false", "Error"},
  };
  for (const Case& c : cases) {
    // Each run starts after an earlier success, whose outcome the start empties.
    server.answerJson(R"({"success":1,"code":0,"message":"","data":null})");
    signOut("earlier success");
    // Without a true outcome here, the "empty" check at the start of the next run would prove
    // nothing.
    ASSERT_EQ(show(store.State.Success.peek()), "true");
    // Removes an "Error" left by the row before, so a failing row has to write its own.
    store.clearFailureText();

    server.answerJson(c.body, c.status);
    signOut(c.scenario);
    EXPECT_EQ(show(store.State.Success.peek()), c.outcome) << c.scenario;
    EXPECT_EQ(store.State.Message.peek(), c.message) << c.scenario;
    const auto request = server.last();
    EXPECT_EQ(request.method, "POST") << c.scenario;
    EXPECT_EQ(request.target, "/api/user/signout") << c.scenario;
    EXPECT_EQ(request.body, "{}") << c.scenario;
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-1") << c.scenario;
  }
}

TEST_F(SignOutStoreTest, AServerThatCannotBeReachedReadsErrorAndTheScreensOperationsEmptyTheOutcome) {
  HttpTransport unreachable{{test::refusedBaseUrl(), nullptr}};
  SignOutStore refused{unreachable};
  auto task = refused.signOut();
  // The transport polled must be the one this store uses; polling the fixture's http would never
  // finish the task.
  ASSERT_TRUE(test::pollUntil([&] { unreachable.poll(); }, [&] { return task.done(); }));
  EXPECT_EQ(show(refused.State.Success.peek()), "false");
  EXPECT_EQ(refused.State.Message.peek(), "Error");
  // Emptying the text is separate from emptying the outcome, which forgetSignOut does further
  // down.
  refused.clearFailureText();
  EXPECT_EQ(refused.State.Message.peek(), "");

  server.answerJson(R"({"success":1,"code":0,"message":"","data":null})");
  // Gives the fixture's store a true outcome first, so that the "empty" read afterwards can only
  // come from forgetSignOut.
  signOut("accepted");
  store.forgetSignOut();
  EXPECT_EQ(show(store.State.Success.peek()), "empty");
}

}  // namespace
}  // namespace ff
