#pragma once

// A table-driven check of fire-and-forget store actions against the loopback server: each row
// starts one action and says what request it must send and which state object it writes. Every
// row is run three times — a record, an absent record and a failed request — and the state is
// checked after each.

#include "net/HttpTransport.hpp"
#include "reactive/Reaction.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Poll.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ff::test {

// The common properties of one state object and its one data property, reached without
// subscribing.
struct StateProbe {
  std::function<std::optional<bool>()> success;
  std::function<bool()> loading;
  std::function<std::string()> message;
  std::function<std::string()> stateName;  // "" for objects without StateName
  std::function<const void*()> record;     // identity of the record held
  std::function<std::string()> digest;     // a few fields of the record held, "" when none
};

template <class State, class T>
StateProbe probe(const State& state, reactive::Observable<Ref<T>> State::*data, std::function<std::string(const T&)> digest) {
  StateProbe p;
  p.success = [&state] { return state.Success.peek(); };
  p.loading = [&state] { return state.Loading.peek(); };
  p.message = [&state] { return state.Message.peek(); };
  p.stateName = [&state]() -> std::string {
    if constexpr (requires { state.StateName; }) return state.StateName.peek();
    return "";
  };
  p.record = [&state, data]() -> const void* { return (state.*data).peek().get(); };
  p.digest = [&state, data, digest]() -> std::string {
    const auto& held = (state.*data).peek();
    return held ? digest(*held) : std::string();
  };
  return p;
}

enum class StartOutcome { Empty, False, Kept };

struct ActionCase {
  const char* name;
  std::function<void()> start;
  StateProbe state;
  std::string method, target, body;
  std::string data;    // the reply's "data" member on success
  std::string digest;  // what probe().digest reads after that reply
  bool loadingAtStart;
  StartOutcome outcomeAtStart = StartOutcome::Empty;
  bool phaseLabel = false;
};

inline std::string show(const std::optional<bool>& outcome) {
  return !outcome ? "empty" : *outcome ? "true" : "false";
}

class StoreActionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    HttpTransportExcepton::useMessageTable(std::filesystem::path(FF_SOURCE_DIR) /
                                           "assets/JsonFiles/HttpTransportMessages.json");
  }
  ~StoreActionFixture() override { reactive::flush(); }

  // Runs the action once against a successful reply, so the next run starts from an outcome of
  // true, as after any earlier success; `answer` is then the reply the next run gets.
  void succeedOnce(const ActionCase& c, const std::function<void()>& answer) {
    server.answerJson(R"({"success":1,"code":0,"message":"","data":)" + c.data + "}");
    c.start();
    ASSERT_TRUE(pollUntil([&] { http.poll(); }, [&] { return http.currentRequests().empty(); })) << c.name;
    ASSERT_EQ(show(c.state.success()), "true") << c.name;
    answer();
  }

  // Starts the action from an outcome of true, checks the steps done inside the call, and drives it
  // to its end. `held` is the record the state held when the run started.
  void runOnce(const ActionCase& c, const std::string& scenario, const std::function<void()>& answer,
               const void** held = nullptr) {
    succeedOnce(c, answer);
    if (held) *held = c.state.record();
    const std::size_t before = server.requests().size();
    c.start();
    const auto outcome = c.state.success();
    switch (c.outcomeAtStart) {
      case StartOutcome::Empty: EXPECT_EQ(show(outcome), "empty") << c.name << " / " << scenario; break;
      case StartOutcome::False: EXPECT_EQ(show(outcome), "false") << c.name << " / " << scenario; break;
      case StartOutcome::Kept: EXPECT_EQ(show(outcome), "true") << c.name << " / " << scenario; break;
    }
    EXPECT_EQ(c.state.loading(), c.loadingAtStart) << c.name << " / " << scenario;
    if (c.phaseLabel) {
      EXPECT_EQ(c.state.stateName(), "LOADING") << c.name << " / " << scenario;
    }
    ASSERT_TRUE(pollUntil([&] { http.poll(); }, [&] { return http.currentRequests().empty(); })) << c.name;
    EXPECT_EQ(server.requests().size(), before + 1) << c.name << " / " << scenario;
    EXPECT_FALSE(c.state.loading()) << c.name << " / " << scenario;
    if (c.phaseLabel) {
      EXPECT_EQ(c.state.stateName(), "LOADING") << c.name << " / " << scenario;  // kept after the call
    }
  }

  void runTable(const std::vector<ActionCase>& cases) {
    for (const auto& c : cases) {
      // A record: the request as the row says, Success true, the record written.
      runOnce(c, "record", [&] { server.answerJson(R"({"success":1,"code":0,"message":"","data":)" + c.data + "}"); });
      const auto request = server.last();
      EXPECT_EQ(request.method, c.method) << c.name;
      EXPECT_EQ(request.target, c.target) << c.name;
      EXPECT_EQ(request.body, c.body) << c.name;
      EXPECT_EQ(show(c.state.success()), "true") << c.name;
      EXPECT_EQ(c.state.digest(), c.digest) << c.name;
      ASSERT_NE(c.state.record(), nullptr) << c.name;
      const void* written = nullptr;

      // An absent record: a failure saying "Error"; the record stays.
      runOnce(c, "absent record", [&] { server.answerJson(R"({"success":1,"code":0,"message":"","data":null})"); },
              &written);
      EXPECT_EQ(show(c.state.success()), "false") << c.name;
      EXPECT_EQ(c.state.message(), "Error") << c.name;
      EXPECT_EQ(c.state.record(), written) << c.name;

      // A refusal and a failed request: the translated text of their code; the record stays.
      runOnce(c, "refusal", [&] { server.answerJson(R"({"success":0,"code":603,"message":"server text"})"); });
      EXPECT_EQ(show(c.state.success()), "false") << c.name;
      EXPECT_EQ(c.state.message(), HttpTransportExcepton::translate(603)) << c.name;
      runOnce(c, "failed request", [&] { server.answerJson("{}", 500); }, &written);
      EXPECT_EQ(show(c.state.success()), "false") << c.name;
      EXPECT_EQ(c.state.message(), HttpTransportExcepton::translate(HttpTransportExcepton::kConnectError)) << c.name;
      EXPECT_EQ(c.state.record(), written) << c.name;
    }
  }

  LoopbackServer server;
  HttpTransport http{{server.baseUrl(), nullptr}};
};

}  // namespace ff::test
