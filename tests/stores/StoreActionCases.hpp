#pragma once

// A table-driven check of fire-and-forget store actions against the loopback server: each row
// starts one action and says what request it must send and which state object it writes. Every
// row is run four times — a record, an absent record, a refusal and a failed request — each after a
// success, and the state is checked after each: outcome, message, record, and the kept error code
// of the objects that have one. A fifth run answers the right envelope around the same record with
// the wrong type in every field (mistyped()): a clear message and the earlier record, never a
// record filled in halfway.

#include "net/HttpTransport.hpp"
#include "reactive/Reaction.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Poll.hpp"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ff::test {

// The common properties of one state object and its one data property, reached without
// subscribing. `record` and `digest` are empty for an object without data; `code` is set only for
// an object that keeps the error code of a failure.
struct StateProbe {
  std::function<std::optional<bool>()> success;
  std::function<bool()> loading;
  std::function<std::string()> message;
  std::function<std::string()> stateName;  // "" for objects without StateName
  std::function<const void*()> record;     // identity of the record held
  std::function<std::string()> digest;     // a few fields of the record held, "" when none
  std::function<std::optional<int>()> code;
};

// The common properties, with the outcome under the name the object gives it.
template <class State>
StateProbe outcomeOnly(const State& state, const reactive::Observable<std::optional<bool>> State::*outcome) {
  StateProbe p;
  p.success = [&state, outcome] { return (state.*outcome).peek(); };
  p.loading = [&state] { return state.Loading.peek(); };
  p.message = [&state] { return state.Message.peek(); };
  p.stateName = [&state]() -> std::string {
    if constexpr (requires { state.StateName; }) return state.StateName.peek();
    return "";
  };
  return p;
}
template <class State>
StateProbe outcomeOnly(const State& state) {
  StateProbe p = outcomeOnly<State>(state, nullptr);
  p.success = [&state] { return state.Success.peek(); };
  return p;
}

template <class State, class T>
StateProbe probe(const State& state, reactive::Observable<Ref<T>> State::*data, std::function<std::string(const T&)> digest) {
  StateProbe p = outcomeOnly(state);
  p.record = [&state, data]() -> const void* { return (state.*data).peek().get(); };
  p.digest = [&state, data, digest]() -> std::string {
    const auto& held = (state.*data).peek();
    return held ? digest(*held) : std::string();
  };
  return p;
}

// The same probe, also reading the kept error code.
template <class State>
StateProbe withCode(StateProbe p, const State& state, reactive::Observable<std::optional<int>> State::*code) {
  p.code = [&state, code] { return (state.*code).peek(); };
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
  bool resultCheck = true;  // false: an absent record is a success too, written as absent
};

// `json` with the wrong type in every place a value stands: a string where a number was, an object
// where a string or a bool was; nulls, and the shape of objects and arrays, stay.
inline void mistype(simdjson::dom::element value, std::string& out) {
  switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: {
      out += '[';
      bool first = true;
      for (simdjson::dom::element item : value.get_array()) {
        if (!first) out += ',';
        first = false;
        mistype(item, out);
      }
      out += ']';
      break;
    }
    case simdjson::dom::element_type::OBJECT: {
      out += '{';
      bool first = true;
      for (auto field : value.get_object()) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += field.key;  // the replies' member names need no escaping
        out += "\":";
        mistype(field.value, out);
      }
      out += '}';
      break;
    }
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE: out += R"("not a number")"; break;
    case simdjson::dom::element_type::STRING: out += R"({"not":"a string"})"; break;
    case simdjson::dom::element_type::BOOL: out += R"({"not":"a bool"})"; break;
    case simdjson::dom::element_type::NULL_VALUE: out += "null"; break;
  }
}
inline std::string mistyped(const std::string& json) {
  simdjson::dom::parser parser;
  std::string out;
  mistype(parser.parse(json).value(), out);
  return out;
}

inline std::string show(const std::optional<int>& code) { return code ? std::to_string(*code) : "none"; }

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
    ASSERT_TRUE(pollUntil([&] { http.poll(); }, [&] { return http.requestsInFlight() == 0; })) << c.name;
    ASSERT_EQ(show(c.state.success()), "true") << c.name;
    answer();
  }

  // Starts the action from an outcome of true, checks the steps done inside the call, and drives it
  // to its end. Gives back the record and the code the state held when the run started.
  struct Held {
    const void* record = nullptr;
    std::optional<int> code;
  };
  Held runOnce(const ActionCase& c, const std::string& scenario, const std::function<void()>& answer) {
    Held held;
    succeedOnce(c, answer);
    if (c.state.record) held.record = c.state.record();
    if (c.state.code) held.code = c.state.code();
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
    EXPECT_TRUE(pollUntil([&] { http.poll(); }, [&] { return http.requestsInFlight() == 0; })) << c.name;
    EXPECT_EQ(server.requests().size(), before + 1) << c.name << " / " << scenario;
    EXPECT_FALSE(c.state.loading()) << c.name << " / " << scenario;
    if (c.phaseLabel) {
      EXPECT_EQ(c.state.stateName(), "LOADING") << c.name << " / " << scenario;  // kept after the call
    }
    return held;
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
      if (c.state.digest) {
        EXPECT_EQ(c.state.digest(), c.digest) << c.name;
      }
      if (c.state.record) {
        EXPECT_NE(c.state.record(), nullptr) << c.name;
      }
      if (c.state.code) {
        EXPECT_EQ(show(c.state.code()), "none") << c.name;
      }

      // An absent record: a failure saying "Error" and the record stays; or, for an action without
      // the check, a success with the record absent.
      const std::string messageBefore = c.state.message();
      Held held = runOnce(c, "absent record",
                          [&] { server.answerJson(R"({"success":1,"code":0,"message":"","data":null})"); });
      if (c.resultCheck) {
        EXPECT_EQ(show(c.state.success()), "false") << c.name;
        EXPECT_EQ(c.state.message(), "Error") << c.name;
        if (c.state.record) {
        EXPECT_EQ(c.state.record(), held.record) << c.name;
      }
      } else {
        EXPECT_EQ(show(c.state.success()), "true") << c.name;
        EXPECT_EQ(c.state.message(), messageBefore) << c.name;
        if (c.state.record) {
        EXPECT_EQ(c.state.record(), nullptr) << c.name;
      }
      }
      if (c.state.code) {
        EXPECT_EQ(c.state.code(), held.code) << c.name << ": an absent record keeps no code";
      }

      // A refusal and a failed request: the translated text of their code; the record stays.
      runOnce(c, "refusal", [&] { server.answerJson(R"({"success":0,"code":603,"message":"server text"})"); });
      EXPECT_EQ(show(c.state.success()), "false") << c.name;
      EXPECT_EQ(c.state.message(), HttpTransportExcepton::translate(603)) << c.name;
      if (c.state.code) {
        EXPECT_EQ(show(c.state.code()), "603") << c.name;
      }
      held = runOnce(c, "failed request", [&] { server.answerJson("{}", 500); });
      // A success in between left the code of the refusal in place.
      if (c.state.code) {
        EXPECT_EQ(show(held.code), "603") << c.name;
      }
      EXPECT_EQ(show(c.state.success()), "false") << c.name;
      EXPECT_EQ(c.state.message(), HttpTransportExcepton::translate(HttpTransportExcepton::kConnectError)) << c.name;
      if (c.state.record) {
        EXPECT_EQ(c.state.record(), held.record) << c.name;
      }
      if (c.state.code) {
        EXPECT_EQ(show(c.state.code()), std::to_string(HttpTransportExcepton::kConnectError)) << c.name;
      }

      // The right envelope, every field of the record with the wrong type: the reply is unreadable
      // (the transport's code 1100), and the record held before stays whole. An action that keeps
      // no record may read no field of it either: then the envelope's success is its outcome.
      const std::string wrong = mistyped(c.data);
      if (wrong == c.data) continue;  // a record with no field to get wrong
      held = runOnce(c, "wrong types", [&] {
        server.answerJson(R"({"success":1,"code":0,"message":"","data":)" + wrong + "}");
      });
      if (!c.state.record && c.state.success() == true) continue;
      EXPECT_EQ(show(c.state.success()), "false") << c.name << ": " << wrong;
      EXPECT_EQ(c.state.message(), HttpTransportExcepton::translate(HttpTransportExcepton::kTransportFailure))
          << c.name << ": " << wrong;
      if (c.state.record) {
        EXPECT_EQ(c.state.record(), held.record) << c.name << ": nothing of the unreadable record is kept";
      }
      if (c.state.code) {
        EXPECT_EQ(show(c.state.code()), std::to_string(HttpTransportExcepton::kTransportFailure)) << c.name;
      }
    }
  }

  LoopbackServer server;
  HttpTransport http{{server.baseUrl(), nullptr}};
};

}  // namespace ff::test
