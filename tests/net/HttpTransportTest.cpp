/*
 * Drives HttpTransport against loopback servers and checks what it sends, how replies become
 * records or HttpTransportExcepton, and which requests stay listed. A call returns a task, and the
 * tests poll the transport until that task is done. The fixture's LoopbackServer gives the answer
 * a test has set and remembers the last request, so the answer must be set before the call and the
 * request read after it. Other servers and a refused address supply connections that drop, hang or
 * never open. The message table is static state shared by the whole program, so it has to be
 * loaded before a test compares Message.
 */
#include "models/AccountModels.hpp"
#include "net/HttpTransport.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Poll.hpp"
#include "support/Ports.hpp"
#include "support/SilentServer.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace ff {
namespace {

// A record with one field, enough to see what Data decoded to.
struct Probe {
  // Starts at 0, so the 1 or 7 the tests expect can only come from a decoded reply.
  int value = 0;
  template <class V>
  void fields(V& v) {
    v("value", value);
  }
};

// A loopback HTTP server that answers GETs on a kept-alive connection and, when a request with a
// body arrives, counts it and closes the connection without answering: what a server that
// restarts or drops idle connections does at the wrong moment.
class DroppingServer {
 public:
  DroppingServer() {
    // The socket is bound and listening before the thread starts, so a client can connect as soon
    // as the constructor returns. The thread is started in the body because serve() reads
    // stopping_, which is declared after thread_ and would not yet be initialized in the
    // initializer list.
    listener_ = test::boundLoopbackSocket(port_);
    ::listen(listener_, 8);
    thread_ = std::thread([this] { serve(); });
  }
  ~DroppingServer() {
    // The order matters: the flag lets the loops end, joining the accepting thread guarantees that
    // connectionThreads_ grows no more, and only then can its threads be joined. The listener is
    // closed last, when no thread polls it.
    stopping_ = true;
    thread_.join();
    for (auto& connection : connectionThreads_) connection.join();
    ::close(listener_);
  }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }
  int bodiesSeen() const { return bodies_; }
  int connections() const { return connections_; }

 private:
  // Waits up to 20 ms for `fd` to be readable.
  static bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    // The short wait bounds how long an idle loop takes to notice stopping_. A hang-up also makes
    // poll() return above 0, and the read that follows then ends the connection.
    return ::poll(&p, 1, 20) > 0;
  }
  void serve() {
    while (!stopping_) {
      if (!readable(listener_)) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      ++connections_;
      // Connections are served side by side: the client keeps an idle one open while it opens
      // another.
      connectionThreads_.emplace_back([this, fd] {
        // Every return in serveConnection leads to the close below, so the descriptor is closed
        // once, whether the peer left, the server is stopping or a request is being dropped.
        serveConnection(fd);
        ::close(fd);
      });
    }
  }
  void serveConnection(int fd) {
    // Holds the bytes not yet answered. A request may arrive over several reads, so each pass
    // first looks for a complete one and reads more only when there is none.
    std::string received;
    while (!stopping_) {
      const std::size_t end = received.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::string head = received.substr(0, end);
        // Header names are case-insensitive, so the head is lowered before the search. This is
        // also why the method is compared with "get " below.
        for (char& ch : head) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::size_t bodyLength = 0;
        if (auto at = head.find("content-length:"); at != std::string::npos) {
          // 15 is the length of "content-length:". stoul skips the space after it and stops at the
          // line end, so "content-length: 8" gives 8. Without the header the length stays 0.
          bodyLength = std::stoul(head.substr(at + 15));
        }
        // The 4 counts the blank line's bytes: with the head ending at 100 and a body of 8, the
        // request is complete at 112 bytes.
        if (received.size() >= end + 4 + bodyLength) {
          if (head.rfind("get ", 0) != 0) {
            // Counted before the return that closes the connection, so a client that has seen the
            // drop finds the count already raised. Any method but GET ends here, even with an
            // empty body.
            ++bodies_;
            return;  // closed, unanswered
          }
          const std::string body = R"({"success":1,"data":{"value":1}})";
          const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body;
          if (::write(fd, reply.data(), reply.size()) < 0) return;
          // Removes just the answered request; bytes of a following one stay. The loop then looks
          // at the buffer again before it polls, as those bytes would not make the socket readable
          // a second time.
          received.erase(0, end + 4 + bodyLength);
          continue;
        }
      }
      if (!readable(fd)) continue;
      char buffer[4096];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) return;
      received.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::vector<std::thread> connectionThreads_;  // touched by the accepting thread alone until joined
  // The flag and the two counters are atomic because the test's thread and the server's threads
  // use them at the same time.
  std::atomic<bool> stopping_{false};
  std::atomic<int> bodies_{0};
  std::atomic<int> connections_{0};
};

struct HttpTransportTest : ::testing::Test {
  void SetUp() override {
    HttpTransportExcepton::useMessageTable(std::filesystem::path(FF_SOURCE_DIR) / "assets/JsonFiles/HttpTransportMessages.json");
  }

  HttpTransport transport(std::optional<std::string> token = std::nullopt) {
    // The token callback holds its own copy of the token. No token and an empty token are
    // different inputs, and the authorization test relies on that.
    return HttpTransport({server.baseUrl(), [token] { return token; }});
  }

  // Runs one call to its end and gives back the record, or the transport error it raised.
  template <class T>
  std::pair<Ref<T>, std::optional<HttpTransportExcepton>> finish(HttpTransport& http, async::Task<Ref<T>> task) {
    EXPECT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return task.done(); }));
    try {
      // A finished task either gives its record or throws what the call raised. A null record
      // without an error is a success whose data was null, so callers have to look at both halves
      // of the pair.
      return {task.result(), std::nullopt};
    } catch (const HttpTransportExcepton& e) {
      return {nullptr, e};
    }
  }

  test::LoopbackServer server;
};

TEST_F(HttpTransportTest, TheQueryStringKeepsTheOrderOfAddingAndEscapesValues) {
  struct Case {
    std::optional<Parameters> parameters;
    std::string target;
  };
  // No map and an empty map both leave out the question mark. Booleans are written True and False,
  // a space becomes a plus sign, and other bytes are escaped one by one in lower-case hex: ë is
  // two bytes in UTF-8 and gives %c3%ab. The characters ~-_.* stay as they are.
  const Case cases[] = {
      {std::nullopt, "/api/shop/search"},
      {Parameters{}, "/api/shop/search"},
      {Parameters{{"page", 1}, {"pageSize", 10}, {"isPlant", true}}, "/api/shop/search?page=1&pageSize=10&isPlant=True"},
      {Parameters{{"keyword", "a b&c"}, {"off", false}}, "/api/shop/search?keyword=a+b%26c&off=False"},
      {Parameters{{"q", "@;:<>=?\"'/\\!#%+$,{}|^[]`~-_.*"}}, "/api/shop/search?q=%40%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60~-_.*"},
      {Parameters{{"name", "Zoë\t"}}, "/api/shop/search?name=Zo%c3%ab%09"},
  };
  auto http = transport();
  for (const auto& c : cases) {
    auto [record, error] = finish(http, http.Get<Probe>("shop/search", c.parameters));
    EXPECT_FALSE(error);
    EXPECT_EQ(server.last().target, c.target);
    EXPECT_EQ(server.last().method, "GET");
    EXPECT_EQ(server.last().body, "");
  }
}

TEST_F(HttpTransportTest, PostSendsTheMapAsJsonAndPutSendsItInTheQueryAndTheBody) {
  auto http = transport();
  finish(http, http.Post<Probe>("auth/login", Parameters{{"username", "ann"}, {"password", "p\"w"}}));
  EXPECT_EQ(server.last().method, "POST");
  EXPECT_EQ(server.last().target, "/api/auth/login");
  EXPECT_EQ(server.last().body, R"({"username":"ann","password":"p\"w"})");
  EXPECT_EQ(server.last().header("Content-Type"), "application/json");

  // A POST without a map still has a JSON body, null, which differs from the {} of an empty map.
  finish(http, http.Post<Probe>("user/signout"));
  EXPECT_EQ(server.last().body, "null");
  finish(http, http.Post<Probe>("user/signout", Parameters{}));
  EXPECT_EQ(server.last().body, "{}");

  // The body keeps the types apart, "12" as a string and 3 as a number, while the query writes
  // both bare.
  finish(http, http.Put<Probe>("friend/accept-one", Parameters{{"id", "12"}, {"limit", 3}}));
  EXPECT_EQ(server.last().method, "PUT");
  EXPECT_EQ(server.last().target, "/api/friend/accept-one?id=12&limit=3");
  EXPECT_EQ(server.last().body, R"({"id":"12","limit":3})");
}

TEST_F(HttpTransportTest, TheAuthorizationHeaderIsAbsentWithoutATokenAndBearerWithAnEmptyOne) {
  {
    auto http = transport(std::nullopt);
    finish(http, http.Get<Probe>("home"));
    EXPECT_FALSE(server.last().hasHeader("Authorization"));
  }
  {
    // "Bearer " goes on the wire; a server drops the trailing space as optional white space.
    auto http = transport(std::string());
    finish(http, http.Get<Probe>("home"));
    ASSERT_TRUE(server.last().hasHeader("Authorization"));
    EXPECT_EQ(server.last().header("Authorization"), "Bearer");
  }
  {
    auto http = transport(std::string("t0k3n"));
    finish(http, http.Get<Probe>("home"));
    EXPECT_EQ(server.last().header("Authorization"), "Bearer t0k3n");
  }
}

TEST_F(HttpTransportTest, TheEnvelopeDecidesBetweenDataAndAServerError) {
  auto http = transport();
  // Member names match whatever their case, in the envelope and in the record, and an unknown
  // member such as extra is skipped.
  server.answerJson(R"({"SUCCESS":1,"Code":0,"message":"","DATA":{"VALUE":7,"extra":[1]}})");
  auto [record, error] = finish(http, http.Get<Probe>("x"));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->value, 7);

  // Null data is a success without a record, not an error.
  server.answerJson(R"({"success":1,"data":null})");
  std::tie(record, error) = finish(http, http.Get<Probe>("x"));
  EXPECT_FALSE(record);
  EXPECT_FALSE(error);

  // Two texts travel in the exception: Message is looked up in the table by code, for the user,
  // and what() keeps the server's own words.
  server.answerJson(R"({"success":0,"code":401,"message":"token expired"})");
  std::tie(record, error) = finish(http, http.Get<Probe>("x"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Code, 401);
  EXPECT_EQ(error->Message, "Your session has ended. Please sign in again.");
  EXPECT_STREQ(error->what(), "token expired");

  // A code the table lacks keeps its number and gets the fallback text.
  server.answerJson(R"({"success":0,"code":777,"message":"odd"})");
  std::tie(record, error) = finish(http, http.Get<Probe>("x"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Code, 777);
  EXPECT_EQ(error->Message, "Unknow error");

  server.answerJson(R"({"code":5})");  // a missing success member reads as 0
  std::tie(record, error) = finish(http, http.Get<Probe>("x"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Code, 5);
}

TEST_F(HttpTransportTest, FailuresBecomeCode1000Or1100) {
  struct Case {
    std::string body;
    int status;
    int code;
  };
  // The status is judged before the body: a valid success envelope under 500 gives 1000, and under
  // 401 the envelope's own code 401 is not used. With status 200, a body that cannot be decoded
  // into envelope and record gives 1100, and that includes a bare null.
  const Case cases[] = {
      {"<html>not json</html>", 200, 1100},
      {R"({"success":1,"data":{"value":"twelve"}})", 200, 1100},
      {"null", 200, 1100},
      {R"({"success":1,"data":{"value":1}})", 500, 1000},
      {R"({"success":0,"code":401})", 401, 1000},
  };
  auto http = transport();
  for (const auto& c : cases) {
    server.answerJson(c.body, c.status);
    auto [record, error] = finish(http, http.Get<Probe>("x"));
    ASSERT_TRUE(error) << c.body;
    EXPECT_EQ(error->Code, c.code) << c.body;
  }

  HttpTransport refused({test::refusedBaseUrl(), nullptr});
  auto [record, error] = finish(refused, refused.Get<Probe>("x"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Code, 1000);
  EXPECT_STREQ(error->what(), "Connect Error");

  // An empty ParameterValue has no written form, so the call fails with the code for unreadable
  // data, not the one for a failed connection.
  auto nullValue = finish(http, http.Get<Probe>("x", Parameters{{"id", ParameterValue{}}}));
  ASSERT_TRUE(nullValue.second);
  EXPECT_EQ(nullValue.second->Code, 1100);
}

// A request stays listed from its sending until its call gives back a result: a success takes it
// off the list, a failed call (refused, unreadable, unreachable) leaves it there, and a call whose
// awaiting action is dropped while it waits is taken off the wire and off the list.
TEST_F(HttpTransportTest, OnlyASuccessfulCallLeavesTheRequestsInFlight) {
  auto http = transport();
  server.answerJson(R"({"success":1,"data":null})");
  // Get lists the request at once: both counts below are 1 before the first poll.
  auto ok = http.Get<Probe>("ok");
  EXPECT_EQ(http.currentRequests().size(), 1u);
  EXPECT_EQ(http.requestsInFlight(), 1u);
  finish(http, std::move(ok));
  EXPECT_TRUE(http.currentRequests().empty());

  server.answerJson(R"({"success":0,"code":400})");
  finish(http, http.Get<Probe>("refused"));
  server.answerJson("broken");
  finish(http, http.Post<Probe>("unreadable"));
  HttpTransport unreachable({.baseUrl = test::refusedBaseUrl(), .accessToken = nullptr});
  finish(unreachable, unreachable.Put<Probe>("unreachable"));
  // requestsInFlight counts what is still on the wire, currentRequests also the failed calls. Two
  // are listed here, "refused" and "unreadable"; the third failure belongs to the other transport,
  // which has its own list.
  EXPECT_EQ(http.requestsInFlight(), 0u);
  ASSERT_EQ(http.currentRequests().size(), 2u);
  // The list is ordered by sending, the oldest first, so begin() is the refused GET and rbegin()
  // the unreadable POST.
  EXPECT_EQ(http.currentRequests().begin()->second.url, server.baseUrl() + "refused");
  EXPECT_EQ(http.currentRequests().rbegin()->second.method, HttpMethod::Post);
  ASSERT_EQ(unreachable.currentRequests().size(), 1u);
  EXPECT_EQ(unreachable.currentRequests().begin()->second.url, test::refusedBaseUrl() + "unreachable");
  EXPECT_EQ(unreachable.requestsInFlight(), 0u);

  // A call failed before it was sent (a value that cannot be written) was never a request.
  finish(http, http.Get<Probe>("x", Parameters{{"id", ParameterValue{}}}));
  EXPECT_EQ(http.currentRequests().size(), 2u);

  server.answer([](const httplib::Request&, httplib::Response& response) {
    // Holds the reply back so that the task is still waiting when the block below ends and
    // destroys it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    response.set_content(R"({"success":1,"data":null})", "application/json");
  });
  {
    // Destroying the task at the end of this block is what cancels the call: the list goes from 3
    // back to the 2 earlier failures.
    auto task = http.Get<Probe>("slow");
    http.poll();
    EXPECT_EQ(http.currentRequests().size(), 3u);
    EXPECT_EQ(http.requestsInFlight(), 1u);
  }
  EXPECT_EQ(http.currentRequests().size(), 2u);
  EXPECT_EQ(http.requestsInFlight(), 0u);
  // Polls once more after the drop, which would bring out a transport that still tried to resume
  // the destroyed task.
  http.poll();

  // Failed calls past the bound push the oldest out, so an outage cannot grow the list without end.
  HttpTransport bounded({.baseUrl = test::refusedBaseUrl(), .accessToken = nullptr, .listedAtMost = 3});
  // With room for three, "d" pushes out "a" and "e" pushes out "b", which leaves c, d and e in
  // order.
  for (const char* uri : {"a", "b", "c", "d", "e"}) finish(bounded, bounded.Get<Probe>(uri));
  std::vector<std::string> listed;
  for (const auto& [key, sent] : bounded.currentRequests()) listed.push_back(sent.url);
  const std::string base = test::refusedBaseUrl();
  EXPECT_EQ(listed, (std::vector<std::string>{base + "c", base + "d", base + "e"}));
}

TEST_F(HttpTransportTest, GetRawChecksOnlyTheStatusAndSendsOnlyTheAuthorizationHeader) {
  for (auto [token, header] : {std::pair{std::optional<std::string>("t0k3n"), std::string("Bearer t0k3n")},
                               std::pair{std::optional<std::string>(), std::string("Bearer")}}) {
    auto http = transport(token);
    // Get would fail with 1100 on this body; GetRaw hands it back unparsed.
    server.answerJson("<html>not an envelope</html>");
    auto task = http.GetRaw("home");
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return task.done(); }));
    EXPECT_EQ(task.result(), "<html>not an envelope</html>");
    const auto request = server.last();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/home");
    // Get leaves the header out when there is no token, whereas GetRaw sends it with an empty one.
    EXPECT_EQ(request.header("Authorization"), header);  // also without a stored token
    EXPECT_FALSE(request.hasHeader("Content-Type"));
  }
  auto http = transport();
  // The envelope reports success, but the status 503 alone makes the call fail.
  server.answerJson(R"({"success":1,"data":null})", 503);
  auto task = http.GetRaw("home");
  ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return task.done(); }));
  try {
    task.result();
    ADD_FAILURE() << "an error status must fail";
  } catch (const HttpTransportExcepton& error) {
    EXPECT_EQ(error.Code, 1000);
  }
  // Unlike a failed Get, a failed GetRaw does not stay in the list.
  EXPECT_TRUE(http.currentRequests().empty());  // listed only while it waits
  EXPECT_EQ(http.requestsInFlight(), 0u);
}

TEST_F(HttpTransportTest, ARequestNobodyAnswersFailsInTimeAsAFailedRequest) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    test::SilentServer::Mode mode;
    std::chrono::milliseconds connectTimeout, requestTimeout;
  };
  // Each time-out alone ends its case: the other one is left at its default.
  const Case cases[] = {
      {"accepted, never answered", test::SilentServer::Mode::Accepts, HttpLimits::kConnectTimeout, 300ms},
      {"never connected", test::SilentServer::Mode::NeverConnects, 300ms, HttpLimits::kRequestTimeout},
  };
  for (const auto& c : cases) {
    test::SilentServer silent(c.mode);
    HttpTransport http({.baseUrl = silent.baseUrl(),
                        .accessToken = nullptr,
                        .connectTimeout = c.connectTimeout,
                        .requestTimeout = c.requestTimeout});
    auto task = http.Post<Probe>("shop/buy", Parameters{{"id", 1}});
    EXPECT_EQ(http.currentRequests().size(), 1u) << c.name;
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return task.done(); }, 5)) << c.name;
    try {
      task.result();
      ADD_FAILURE() << c.name << ": an unanswered request must fail";
    } catch (const HttpTransportExcepton& error) {
      // Both time-outs are reported just like a refused connection, so a caller cannot tell from
      // code or text which limit ran out.
      EXPECT_EQ(error.Code, 1000) << c.name;
      EXPECT_STREQ(error.what(), "Connect Error") << c.name;
      EXPECT_EQ(error.Message, HttpTransportExcepton::translate(1000)) << c.name;
    }
    EXPECT_EQ(http.currentRequests().size(), 1u) << c.name;
    EXPECT_EQ(http.requestsInFlight(), 0u) << c.name;
  }
}

TEST_F(HttpTransportTest, AReplyPastTheLimitIsRefusedAsUnreadableWhileItArrives) {
  // The gaps between the sizes are wide on purpose: a reader that stops at 16 MiB stays well under
  // the 64 MiB checked at the end, even with full socket buffers, while one without a limit would
  // take all 256 MiB.
  constexpr std::size_t kOffered = 256u * 1024 * 1024;  // far past the 16 MiB limit
  constexpr std::size_t kChunk = 1024 * 1024;
  // A declared length could be refused from the header alone. The chunked reply announces no
  // total, so there the limit has to be applied to the bytes as they arrive.
  for (const bool declared : {false, true}) {
    // Shared because the provider runs on a server thread and holds the counter for as long as the
    // server keeps the handler, which can be longer than this pass of the loop.
    auto sent = std::make_shared<std::atomic<std::size_t>>(0);
    server.answer([declared, sent](const httplib::Request&, httplib::Response& response) {
      auto provide = [sent](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= kOffered) {
          sink.done();
          return true;
        }
        // One mebibyte of opening brackets, then only spaces: at no point do the bytes so far form
        // a complete JSON value.
        const std::string chunk(kChunk, offset == 0 ? '[' : ' ');
        // A failed write means the client has gone. Returning false ends the reply, so the counter
        // stops at what was really handed over.
        if (!sink.write(chunk.data(), chunk.size())) return false;
        *sent += chunk.size();
        return true;
      };
      if (declared) {
        response.set_content_provider(kOffered, "application/json",
                                      [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                        return provide(offset, sink);
                                      });
      } else {
        response.set_chunked_content_provider("application/json", provide);
      }
    });
    auto http = transport();
    auto [record, error] = finish(http, http.Get<Probe>("storage"));
    ASSERT_TRUE(error) << declared;
    EXPECT_EQ(error->Code, 1100) << declared;
    EXPECT_EQ(error->Message, HttpTransportExcepton::translate(1100)) << declared;
    EXPECT_EQ(http.currentRequests().size(), 1u) << declared;
    // Reading stopped at the limit: the server could not send the rest (what it sent past the limit
    // sat in the socket buffers).
    EXPECT_LT(sent->load(), 64u * 1024 * 1024) << declared;
  }
}

// A reply of ten megabytes, under the limit, is read whole; one whose connection ends halfway
// through its declared length is a failed request, never a record read from half a reply.
TEST_F(HttpTransportTest, ATenMegabyteReplyIsReadWholeAndOneCutInHalfIsAFailedRequest) {
  // The value member comes after the padding, so reading 7 shows that the reply was parsed to its
  // end. The handlers capture this string by reference, so it has to live until the last call is
  // finished.
  const std::string envelope =
      R"({"success":1,"data":{"pad":")" + std::string(10u * 1000 * 1000, 'x') + R"(","value":7}})";
  server.answer([&](const httplib::Request&, httplib::Response& response) {
    response.set_content(envelope, "application/json");
  });
  auto http = transport();
  auto [record, error] = finish(http, http.Get<Probe>("storage"));
  ASSERT_TRUE(record) << (error ? error->what() : "");
  EXPECT_EQ(record->value, 7);

  server.answer([&](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(envelope.size(), "application/json",
                                  [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // The reply declares 10000041 bytes. The first call, at offset
                                    // 0, writes 5000020 of them; the next one starts at that
                                    // offset and ends the connection.
                                    if (offset >= envelope.size() / 2) return false;  // the connection ends
                                    sink.write(envelope.data(), envelope.size() / 2);
                                    return true;
                                  });
  });
  std::tie(record, error) = finish(http, http.Get<Probe>("storage"));
  EXPECT_FALSE(record);
  ASSERT_TRUE(error);
  // A reply cut short counts as a failed request, 1000, and not as an unreadable one, 1100,
  // although half an envelope would not parse either.
  EXPECT_EQ(error->Code, 1000);
  EXPECT_EQ(http.currentRequests().size(), 1u);  // the failed call stays listed
}

TEST_F(HttpTransportTest, ARequestThatChangesStateIsSentOnceEvenWhenItsConnectionDrops) {
  for (const bool put : {false, true}) {
    // A new server for each round, so both counters start at 0. It is declared before the
    // transport and therefore outlives it.
    DroppingServer dropping;
    HttpTransport http({dropping.baseUrl(), nullptr});
    // A GET first, so that a kept-alive connection waits in the pool.
    auto [record, error] = finish(http, http.Get<Probe>("shop/detail"));
    ASSERT_TRUE(record) << put;
    // The server closes the connection right as the purchase arrives, before any answer.
    std::tie(record, error) = finish(http, put ? http.Put<Probe>("shop/favorite/remove", Parameters{{"id", 4}})
                                               : http.Post<Probe>("shop/buy", Parameters{{"id", 4}}));
    ASSERT_TRUE(error) << put;
    EXPECT_EQ(error->Code, 1000) << put;
    EXPECT_EQ(dropping.bodiesSeen(), 1) << put;  // never sent a second time
    EXPECT_EQ(dropping.connections(), 2) << put;  // the purchase had a connection of its own
  }
}

TEST(HttpTransportMessages, AMissingTableReadsEveryCodeAsUnknown) {
  // A file that cannot be read raises nothing here; it leaves every lookup with the fallback text.
  HttpTransportExcepton::useMessageTable("/nonexistent/HttpTransportMessages.json");
  EXPECT_EQ(HttpTransportExcepton(1000, "Connect Error").Message, "Unknow error");
  // Puts the real table back, since the static table would otherwise stay empty for whatever runs
  // next in this process.
  HttpTransportExcepton::useMessageTable(std::filesystem::path(FF_SOURCE_DIR) / "assets/JsonFiles/HttpTransportMessages.json");
  EXPECT_EQ(HttpTransportExcepton(1000, "Connect Error").Message,
            "Can't reach the game server. Check your connection and try again.");
}

}  // namespace
}  // namespace ff
