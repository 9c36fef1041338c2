/*
 * Tests the shared action skeleton, action::run and action::start, with a small record and state
 * of its own and real requests to a loopback server. An action takes a target built by on(),
 * options, a callable that sends the request and a writer that stores the record; the tests then
 * read the outcome, message, Loading and code it left. Compile-time checks first fix which state
 * types on() accepts. Nothing completes by itself: a test has to poll http until the task is done,
 * and flush so that reactions see the changes. The fixture's state is reused between table rows,
 * so leftovers must be cleared before each run.
 */
#include "net/HttpTransport.hpp"
#include "reactive/Reaction.hpp"
#include "reactive/State.hpp"
#include "stores/Action.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Poll.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace ff {
namespace {

using reactive::Observable;
namespace props = reactive::props;

struct Item {
  int value = 0;
  template <class V>
  void fields(V& v) {
    // The visitor receives the JSON key together with the member, so the "value" in the replies
    // below has to match this string.
    v("value", value);
  }
};

struct ItemState : reactive::State<props::StateName, props::Success, props::Loading, props::Message> {
  using State::State;
  // A null reference means that no record has been written, which the tests show as -1 to keep it
  // apart from a record whose value is 0.
  Observable<Ref<Item>> item{this};
  // Optional, so that "no code" differs from every number; on() refuses the plain int of
  // PlainCodeState.
  Observable<std::optional<int>> Code{this};
};

// An object whose outcome has another name, as the shop's purchase has.
struct BuyState : reactive::State<props::Loading, props::Message> {
  using State::State;
  Observable<std::optional<bool>> SuccessBuy{this};
};
// Objects whose properties on() cannot write the common way: on() refuses to build for them.
struct PlainOutcomeState : reactive::State<props::StateName, props::PlainSuccess, props::Loading, props::Message> {
  using State::State;
};
struct LowerMessageState : reactive::State<props::Success, props::Loading, props::LowerMessage> {
  using State::State;
};
struct PlainCodeState : reactive::State<props::Success, props::Loading, props::Message> {
  using State::State;
  Observable<int> Code{this};
};

// These are settled while compiling, so a change in what on() accepts breaks the build rather than
// a test run.
static_assert(action::KnownToOn<ItemState>);
static_assert(action::KnownToOn<BuyState>);
static_assert(!action::KnownToOn<PlainOutcomeState>);
static_assert(!action::KnownToOn<LowerMessageState>);
static_assert(!action::KnownToOn<PlainCodeState>);
// An object without Success gives a Target only once its outcome is named.
static_assert(std::is_same_v<decltype(action::on(std::declval<BuyState&>())), action::TargetWithoutOutcome>);
// Without this conversion, a target whose outcome was never named cannot be passed where a Target
// is required; withOutcome has to come first.
static_assert(!std::is_convertible_v<action::TargetWithoutOutcome, action::Target>);
static_assert(std::is_same_v<decltype(action::on(std::declval<ItemState&>())), action::Target>);

struct ActionTest : ::testing::Test {
  void SetUp() override {
    // The tests expect texts looked up by error code, such as the one for 609, so the table must
    // be loaded before any refusal is handled.
    HttpTransportExcepton::useMessageTable(std::filesystem::path(FF_SOURCE_DIR) / "assets/JsonFiles/HttpTransportMessages.json");
  }
  // The destructor body runs before the members are destroyed, so reactions still pending run
  // while state and store exist.
  ~ActionTest() override { reactive::flush(); }

  // Runs the action to its end, recording every Loading value a watching reaction saw.
  void runToEnd(async::Task<void> task) {
    reactive::flush();  // the frame that started the action shows its first steps
    // Flushing after each poll lets reactions see values between the steps, not just the final
    // ones. A timeout here ends only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); reactive::flush(); }, [&] { return task.done(); }));
    reactive::flush();
    try {
      // Asking for the result rethrows an exception that left the task; its text is kept so that a
      // test can compare it.
      task.result();
    } catch (const std::exception& e) {
      escaped = e.what();
    }
  }

  // The order of these members matters: http needs the server's address and state needs store, and
  // destruction runs in reverse, so the server goes after the transport that talks to it.
  test::LoopbackServer server;
  HttpTransport http{{server.baseUrl(), nullptr}};
  reactive::Lifetime store;
  ItemState state{store};
  // Stays empty when nothing escaped. runToEnd never clears it, so a test that runs several
  // actions must do so itself.
  std::string escaped;
};

std::string text(const std::optional<bool>& outcome) {
  return !outcome ? "empty" : *outcome ? "true" : "false";
}

// One row per variant: the options, what the server answers, and the state the action leaves.
TEST_F(ActionTest, EachVariantOfTheSkeletonLeavesTheStateItsRowSays) {
  struct Case {
    const char* name;
    action::Options options;
    std::string reply;
    bool writerThrows;
    std::string outcome, message, stateName;
    int value;  // -1: no record written
    bool loadingSeen;
    std::optional<int> code;
    std::string escaped;
  };
  const std::string ok = R"({"success":1,"data":{"value":5}})";
  // Success without a record: whether this counts as a failure depends on the result check.
  const std::string absent = R"({"success":1,"data":null})";
  // The expected message for this reply is not "none left" but the table's text for code 609.
  const std::string refused = R"({"success":0,"code":609,"message":"none left"})";
  // With the default options a missing record turns the outcome to false with the message "Error".
  // With the check off, the same reply succeeds and the writer receives null, for which it stores
  // a fresh Item, hence the value 0. In the last three rows the writer throws: the outcome still
  // reads true, nothing is stored, and the option decides only whether the exception reaches the
  // caller.
  const Case cases[] = {
      {"plain success", {}, ok, false, "true", "", "", 5, true, {}, ""},
      {"phase label", {.phaseLabel = true}, ok, false, "true", "", "LOADING", 5, true, {}, ""},
      {"absent record", {}, absent, false, "false", "Error", "", -1, true, {}, ""},
      {"absent record, no check", {.resultCheck = false}, absent, false, "true", "", "", 0, true, {}, ""},
      {"server refusal", {}, refused, false, "false", "No chests left to open today.", "", -1, true, {}, ""},
      {"fixed failure text", {.failureText = action::FailureText::FixedError}, refused, false, "false", "Error", "", -1, true, {}, ""},
      {"error code kept", {.keepCode = true}, refused, false, "false", "No chests left to open today.", "", -1, true, 609, ""},
      {"optional loading off", {.showLoading = false}, ok, false, "true", "", "", 5, false, {}, ""},
      {"optional loading on", {.showLoading = true}, ok, false, "true", "", "", 5, true, {}, ""},
      {"loading not raised", {.loading = action::Loading::Never}, ok, false, "true", "", "", 5, false, {}, ""},
      {"other failure logged", {.otherFailures = action::Failures::Logged}, ok, true, "true", "", "", -1, true, {}, ""},
      {"other failure dropped", {.otherFailures = action::Failures::Dropped}, ok, true, "true", "", "", -1, true, {}, ""},
      {"other failure escapes", {}, ok, true, "true", "", "", -1, true, {}, "writer failed"},
  };
  for (const auto& c : cases) {
    // A lifetime per row ends that row's reaction, so it cannot go on recording during the next
    // one.
    reactive::Lifetime screen;
    // A run without the phase label leaves StateName alone, so the "LOADING" of the second row
    // would otherwise fail the third. Success needs no clearing because each row expects the run
    // itself to set it.
    state.StateName = "";
    state.Message = "";
    state.item = nullptr;
    state.Code = std::nullopt;
    bool loadingSeen = false;
    // Loading is false again at the end of each row, so only a reaction can tell that it was
    // raised; the |= keeps a true once seen.
    reactive::reaction(store, screen, [&] { loadingSeen |= state.Loading.get(); }, nullptr, "loading");
    server.answerJson(c.reply);
    escaped.clear();
    runToEnd(action::run(action::on(state).withCode(state.Code), c.options,
                         [&] { return http.Get<Item>("item"); },
                         [&](const Ref<Item>& item) {
                           // Thrown before the assignment, so these rows must end with no record,
                           // shown as -1.
                           if (c.writerThrows) throw std::runtime_error("writer failed");
                           state.item = item ? item : std::make_shared<Item>();
                         },
                         "ActionTest"));
    EXPECT_EQ(text(state.Success.peek()), c.outcome) << c.name;
    EXPECT_EQ(state.Message.peek(), c.message) << c.name;
    EXPECT_EQ(state.StateName.peek(), c.stateName) << c.name;
    EXPECT_EQ(state.item.peek() ? state.item.peek()->value : -1, c.value) << c.name;
    // Holds for the throwing writer too: Loading is lowered even when the exception escapes.
    EXPECT_FALSE(state.Loading.peek()) << c.name;
    EXPECT_EQ(loadingSeen, c.loadingSeen) << c.name;
    EXPECT_EQ(state.Code.peek(), c.code) << c.name;
    EXPECT_EQ(escaped, c.escaped) << c.name;
  }
}

TEST_F(ActionTest, ResetValuesAndTheSynchronousStart) {
  for (auto [reset, expected] : {std::pair{action::Reset::Empty, std::string("empty")},
                                 std::pair{action::Reset::False, std::string("false")},
                                 std::pair{action::Reset::None, std::string("true")}}) {
    // Starting from true makes the three resets distinguishable: Empty and False replace it, while
    // None leaves it as it was.
    state.Success = true;
    server.answerJson(R"({"success":1,"data":{"value":1}})");
    auto task = action::run(action::on(state), {.reset = reset}, [&] { return http.Get<Item>("item"); },
                            action::noData, "ActionTest");
    // Steps 1 to 5 ran inside the call.
    EXPECT_EQ(text(state.Success.peek()), expected);
    EXPECT_TRUE(state.Loading.peek());
    // Each task is finished before the next round, so no late end can write into the state the
    // next round checks.
    runToEnd(std::move(task));
  }
}

TEST_F(ActionTest, AResultCheckRefusesARecordItsPredicateRejects) {
  struct Case {
    std::string reply;
    std::string outcome, message;
    int value;  // -1: no record written
  };
  const Case cases[] = {
      {R"({"success":1,"data":{"value":5}})", "true", "", 5},
      {R"({"success":1,"data":{"value":0}})", "false", "Error", -1},
      {R"({"success":1,"data":null})", "false", "Error", -1},
  };
  // The predicate takes a reference, so a null record has to be refused before it is called. The
  // text given here is not what reaches Message, which the rows expect to be "Error".
  const action::Options options{.resultCheck = action::check([](const Item& item) { return item.value > 0; },
                                                             "the item has no value")};
  for (const auto& c : cases) {
    state.Message = "";
    // Cleared so that the 5 of the first row cannot pass for a write in the next. If the writer
    // ran for the refused record, the value would read 0 instead of -1.
    state.item = nullptr;
    server.answerJson(c.reply);
    runToEnd(action::run(action::on(state), options, [&] { return http.Get<Item>("item"); },
                         [&](const Ref<Item>& item) { state.item = item; }, "ActionTest"));
    EXPECT_EQ(text(state.Success.peek()), c.outcome) << c.reply;
    EXPECT_EQ(state.Message.peek(), c.message) << c.reply;
    EXPECT_EQ(state.item.peek() ? state.item.peek()->value : -1, c.value) << c.reply;
  }
}

TEST_F(ActionTest, AnOutcomeNamedOtherwiseAndTheCodeAreWritten) {
  BuyState buy{store};
  server.answerJson(R"({"success":1,"data":{"value":1}})");
  runToEnd(action::run(action::on(buy).withOutcome(buy.SuccessBuy), {}, [&] { return http.Get<Item>("buy"); },
                       action::noData, "ActionTest"));
  EXPECT_EQ(buy.SuccessBuy.peek(), true);
  server.answerJson(R"({"success":0,"code":601,"message":"none"})");
  // The same object is used again, so the refusal has to overwrite the true left by the first run.
  runToEnd(action::run(action::on(buy).withOutcome(buy.SuccessBuy), {}, [&] { return http.Get<Item>("buy"); },
                       action::noData, "ActionTest"));
  EXPECT_EQ(buy.SuccessBuy.peek(), false);
  EXPECT_EQ(buy.Message.peek(), HttpTransportExcepton::translate(601));

  // on() finds the Code of an object that has one; keepCode decides whether it is written.
  runToEnd(action::run(action::on(state), {.keepCode = true}, [&] { return http.Get<Item>("item"); },
                       action::noData, "ActionTest"));
  // The server still gives the 601 refusal set for the purchase, so this run fails as well, and
  // keepCode stores its number.
  EXPECT_EQ(state.Code.peek(), 601);
}

TEST_F(ActionTest, OverlappingCallsClearLoadingAtTheFirstEndAndKeepTheLastFinishersOutcome) {
  // The first request is answered late, the second at once: the second finishes first.
  server.answer([](const httplib::Request& request, httplib::Response& response) {
    if (request.target.find("slow") != std::string::npos) {
      // The delay is what keeps the first request open while the second is answered, sent and
      // written.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      response.set_content(R"({"success":0,"code":500,"message":"late"})", "application/json");
    } else {
      response.set_content(R"({"success":1,"data":{"value":2}})", "application/json");
    }
  });
  auto first = action::run(action::on(state), {}, [&] { return http.Get<Item>("slow"); },
                           [&](const Ref<Item>& item) { state.item = item; }, "first");
  auto second = action::run(action::on(state), {}, [&] { return http.Get<Item>("fast"); },
                            [&](const Ref<Item>& item) { state.item = item; }, "second");
  ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return second.done(); }));
  // Guards the checks that follow: had the first call already ended, they would say nothing about
  // overlap.
  EXPECT_FALSE(first.done());
  EXPECT_FALSE(state.Loading.peek());  // cleared although the first call still waits
  EXPECT_EQ(state.Success.peek(), true);
  runToEnd(std::move(first));
  EXPECT_EQ(state.Success.peek(), false);  // the call that ended last wins
  EXPECT_EQ(state.Message.peek(), "The game server had a problem. Please try again later.");
  // The late refusal changes the outcome and the message but leaves the record of the successful
  // call in place.
  EXPECT_EQ(state.item.peek()->value, 2);
}

TEST_F(ActionTest, AStartedActionDiesWithItsStoreWithoutWritingIntoIt) {
  server.answer([](const httplib::Request&, httplib::Response& response) {
    // The reply is held back so that the request is still open when the inner scope ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    response.set_content(R"({"success":1,"data":{"value":3}})", "application/json");
  });
  {
    reactive::Lifetime shortStore;
    ItemState shortState{shortStore};
    action::start(action::on(shortState), {}, [&] { return http.Get<Item>("item"); },
                  [&](const Ref<Item>& item) { shortState.item = item; }, "short");
    // The request is out as soon as start returns, without a poll. Without this check, the empty
    // list after the scope could just mean that nothing was ever sent.
    EXPECT_EQ(http.currentRequests().size(), 1u);
  }
  EXPECT_TRUE(http.currentRequests().empty());  // taken off the wire with the store
  // Polling goes on after shortState is gone, which gives a leftover continuation the chance to
  // show itself.
  for (int i = 0; i < 20; ++i) http.poll();
}

}  // namespace
}  // namespace ff
