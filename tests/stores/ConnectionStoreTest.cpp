#include "async/Executor.hpp"
#include "net/HttpTransport.hpp"
#include "net/MqttTransport.hpp"
#include "stores/ConnectionStore.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Poll.hpp"
#include "support/TcpProxy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ff {
namespace {

using Reach = HttpTransport::Reach;
using Link = MqttTransport::Link;

// One event for the store: a request's end or a change of the push link.
struct Event {
  std::optional<Reach> reach;
  std::optional<Link> link;
};
Event answered() { return {Reach::Answered, {}}; }
Event unreachable() { return {Reach::Unreachable, {}}; }
Event push(Link link) { return {{}, link}; }

struct ConnectionStoreTest : ::testing::Test {
  test::LoopbackServer server;
  test::TcpProxy proxy{server.port()};
  HttpTransport http{HttpTransport::Options{.baseUrl = "http://127.0.0.1:" + std::to_string(proxy.port()) + "/api/"}};
  // The middle of every wait: 0.75 s, 1.5 s, 3 s, 6 s, ...
  ConnectionStore store{http, [] { return 0.5; }};

  // Game time passes in small steps, each one's requests driven to their end.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
      async::Executor::main().advance(0.25);
      ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return http.requestsInFlight() == 0; }));
    }
  }
};

// The badge's state after a series of events: reconnecting while either side is down, and one
// recovery each time both are back, however the two went and came.
TEST_F(ConnectionStoreTest, ReconnectsWhileEitherIsDownAndCountsOneRecoveryWhenBothAreBack) {
  struct Case {
    const char* what;
    std::vector<Event> events;
    bool reconnecting;
    int recoveries;
  };
  const std::vector<Case> cases = {
      {"answers alone change nothing", {answered(), answered()}, false, 0},
      {"a request without an answer", {unreachable()}, true, 0},
      {"requests answered again", {unreachable(), unreachable(), answered(), answered()}, false, 1},
      {"the push channel lost and back", {push(Link::Lost), push(Link::Lost), push(Link::Connected)}, false, 1},
      {"both down, requests back first", {unreachable(), push(Link::Lost), answered()}, true, 0},
      {"both down, then both back", {unreachable(), push(Link::Lost), answered(), push(Link::Connected)}, false, 1},
      {"both down, push back first", {push(Link::Lost), unreachable(), push(Link::Connected), answered()}, false, 1},
      {"two outages, two recoveries", {push(Link::Lost), push(Link::Connected), unreachable(), answered()}, false, 2},
      {"a sign-out's close is no recovery", {push(Link::Lost), push(Link::Closed)}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConnectionStore fresh(http, [] { return 0.5; });
    for (const Event& e : c.events) {
      if (e.reach) fresh.requestEnded(*e.reach);
      if (e.link) fresh.pushChanged(*e.link);
    }
    EXPECT_EQ(fresh.State.Reconnecting.peek(), c.reconnecting);
    EXPECT_EQ(fresh.State.Recoveries.peek(), c.recoveries);
    EXPECT_EQ(fresh.State.RequestsFailing.peek() || fresh.State.PushDown.peek(), c.reconnecting);
  }
}

// A server that stops answering is asked again by the store's probe after waits that grow, not
// every frame; once it answers the store is connected again, and nothing more is asked.
TEST_F(ConnectionStoreTest, ProbesWithGrowingWaitsWhileRequestsFailAndStopsOnceTheServerAnswers) {
  int unanswered = 0;
  http.onRequestEnded([&](Reach reach) {
    if (reach == Reach::Unreachable) ++unanswered;
    store.requestEnded(reach);
  });
  proxy.refuse(true);
  auto failed = [](HttpTransport& transport) -> async::Task<void> {
    try {
      co_await transport.GetRaw("wallet/detail");
    } catch (const std::exception&) {
    }
  };
  auto request = failed(http);
  ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return unanswered == 1; }));
  EXPECT_TRUE(store.State.Reconnecting.peek());

  // Waits of 0.75, 1.5, 3 and 6 s: probes at 0.75, 2.25 and 5.25 s within the first 10 s.
  run(10);
  EXPECT_EQ(unanswered, 1 + 3);
  EXPECT_TRUE(store.State.Reconnecting.peek());
  EXPECT_TRUE(server.requests().empty());

  // The server answers again, if only with an error status: the next probe (at 11.25 s) finds it,
  // and then nothing more is asked.
  server.answer([](const httplib::Request&, httplib::Response& response) { response.status = 503; });
  proxy.refuse(false);
  run(2);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, std::string("/api/") + ConnectionStore::kProbePath);
  EXPECT_FALSE(store.State.Reconnecting.peek());
  EXPECT_EQ(store.State.Recoveries.peek(), 1);
  run(120);
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace ff
