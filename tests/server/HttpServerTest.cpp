#include "TestSupport.hpp"

#include <fmt/format.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace ff::server::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A bare TCP connection to the server from a chosen loopback address, to send requests byte by
// byte as a slow or hostile client would.
class RawClient {
 public:
  explicit RawClient(int port, const char* from = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    connected_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                 ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }

  bool send(std::string_view text) {
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }

  // Takes what has arrived within `wait`; false once the server has closed the connection.
  bool receive(std::chrono::milliseconds wait) {
    pollfd fd{fd_, POLLIN, 0};
    if (closed_ || ::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return !closed_;
    char block[4096];
    const ssize_t n = ::recv(fd_, block, sizeof block, 0);
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    received_.append(block, static_cast<std::size_t>(n));
    return true;
  }

  struct Answer {
    int status = 0;  // 0: none came
    std::string head;
    std::string body;
  };

  // The next answer (status line, head, Content-Length body), waiting up to `wait` for it.
  Answer answer(std::chrono::milliseconds wait = 5s) {
    const auto deadline = Clock::now() + wait;
    while (true) {
      const auto end = received_.find("\r\n\r\n");
      if (end != std::string::npos) {
        Answer answer;
        answer.head = received_.substr(0, end + 2);
        answer.status = std::atoi(answer.head.substr(answer.head.find(' ') + 1).c_str());
        std::size_t length = 0;
        if (const auto at = answer.head.find("Content-Length: "); at != std::string::npos) {
          length = std::strtoul(answer.head.c_str() + at + 16, nullptr, 10);
        }
        if (received_.size() >= end + 4 + length) {
          answer.body = received_.substr(end + 4, length);
          received_.erase(0, end + 4 + length);
          return answer;
        }
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0 || !receive(left)) return {};
    }
  }

  // True when the server closes the connection within `wait`.
  bool closesWithin(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    while (Clock::now() < deadline) {
      if (!receive(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()))) return true;
    }
    return false;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::string received_;
};

std::string loginRequest(const std::string& password, const std::string& extraHead = "") {
  const std::string body = fmt::format(R"({{"username":"alice","password":"{}"}})", password);
  return fmt::format("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n{}"
                     "Content-Length: {}\r\n\r\n{}",
                     extraHead, body.size(), body);
}

constexpr const char* kHome = "GET /api/home HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// Slow clients hold no worker: while 200 connections trickle their heads a byte at a time, an
// ordinary request on a new connection is answered at once.
TEST(HttpServer, ANormalRequestIsAnsweredWhile200SlowClientsTrickleTheirHeads) {
  TestServer server;  // the default limits, with 16 workers
  auto alice = server.player("alice");
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<RawClient>(server.port()));
    ASSERT_TRUE(slow.back()->connected()) << i;
    ASSERT_TRUE(slow.back()->send("GET /api/home HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    while (!done) {
      for (auto& client : slow) client->send("x");
      std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(1s);  // every slow client is mid-request by now

  const auto start = Clock::now();
  const Raw answer = alice->get("profile/detail");
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  done = true;
  trickle.join();
  const auto profile = ok<ProfileModel>(answer);
  ASSERT_TRUE(profile) << "no answer within " << took.count() << " ms";
  EXPECT_EQ(profile->username, "alice");
  // A generous bound for a loaded machine; the figure itself is printed.
  EXPECT_LT(took, 5s);
  std::printf("an ordinary request beside 200 slow clients took %lld ms\n", static_cast<long long>(took.count()));
  RecordProperty("normal_request_ms", static_cast<int>(took.count()));
}

// A request must arrive whole within the request time from its first byte, and a connection may
// wait only the idle time for its next request.
TEST(HttpServer, SlowRequestsAndIdleConnectionsAreClosedAtTheirDeadlines) {
  TestServer server(std::nullopt, "", "", nullptr, [](ServerConfig& config) {
    config.httpRequestSeconds = 1;
    config.httpIdleSeconds = 1;
  });
  struct Case {
    const char* name;
    std::string first;    // sent at once
    std::string trickle;  // then every 200 ms
    int status;           // of the one answer before the close (0: none)
  };
  const std::vector<Case> cases = {
      {"a head that trickles in", "GET /api/home HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ", "x", 408},
      {"a body that stops short", "POST /api/auth/login HTTP/1.1\r\nContent-Length: 40\r\n\r\n{\"user", "", 408},
      // Too large to gather first, so a worker reads it; its read has the same deadline.
      {"a large body that trickles in", "POST /api/auth/login HTTP/1.1\r\nContent-Length: 900000\r\n\r\n{", "x", 400},
      {"a connection that never sends", "", "", 0},
      {"a connection idle after an answer", kHome, "", 200},
  };
  std::vector<std::unique_ptr<RawClient>> clients;
  for (const Case& c : cases) {
    clients.push_back(std::make_unique<RawClient>(server.port()));
    ASSERT_TRUE(clients.back()->connected());
    if (!c.first.empty()) {
      ASSERT_TRUE(clients.back()->send(c.first));
    }
  }
  std::vector<bool> closed(cases.size(), false);
  const auto start = Clock::now();
  while (Clock::now() - start < 4s) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (closed[i]) continue;
      if (!cases[i].trickle.empty()) clients[i]->send(cases[i].trickle);
      closed[i] = !clients[i]->receive(0ms);
    }
    if (std::find(closed.begin(), closed.end(), false) == closed.end()) break;
    std::this_thread::sleep_for(200ms);
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_TRUE(closed[i]) << cases[i].name << ": still open after 4 s";
    EXPECT_EQ(clients[i]->answer(0ms).status, cases[i].status) << cases[i].name;
  }
}

// Connections over the caps are turned away at once with an answer that says why; a freed place
// is taken again.
TEST(HttpServer, ConnectionsOverTheCapsAreTurnedAwayAtOnce) {
  struct Case {
    const char* name;
    int total;
    int perPeer;
    int otherAddressStatus;  // what a connection from another address gets meanwhile
  };
  for (const Case& c : {Case{"per address", 100, 3, 200}, Case{"in all", 3, 100, 503}}) {
    TestServer server(std::nullopt, "", "", nullptr, [&](ServerConfig& config) {
      config.httpMaxConnections = c.total;
      config.httpMaxConnectionsPerPeer = c.perPeer;
    });
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 3; ++i) {
      held.push_back(std::make_unique<RawClient>(server.port(), "127.0.0.2"));
      ASSERT_TRUE(held.back()->send(kHome));
      EXPECT_EQ(held.back()->answer().status, 200) << c.name;
    }
    RawClient over(server.port(), "127.0.0.2");
    over.send(kHome);
    const auto refused = over.answer();
    EXPECT_EQ(refused.status, 503) << c.name;
    EXPECT_NE(refused.body.find("too many connections"), std::string::npos) << c.name << refused.body;
    EXPECT_TRUE(over.closesWithin(2s)) << c.name;

    RawClient other(server.port(), "127.0.0.3");
    other.send(kHome);
    EXPECT_EQ(other.answer().status, c.otherAddressStatus) << c.name;

    held.pop_back();
    int status = 0;
    for (int attempt = 0; attempt < 20 && status != 200; ++attempt) {
      RawClient again(server.port(), "127.0.0.2");
      again.send(kHome);
      status = again.answer().status;
      if (status != 200) std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(status, 200) << c.name << ": the closed connection's place is free again";
  }
}

// Requests that come together, in pieces, after "100 Continue" or chunked all reach the API, in
// order, and a connection closes after its last allowed answer.
TEST(HttpServer, KeepAliveCarriesPipelinedSplitAndChunkedRequestsInOrder) {
  TestServer server(std::nullopt, "", "", nullptr, [](ServerConfig& config) { config.httpRequestsPerConnection = 3; });
  server.app().createUser("alice", "right-pw");

  RawClient client(server.port());
  ASSERT_TRUE(client.send(loginRequest("right-pw") + kHome));
  const auto login = client.answer();
  EXPECT_EQ(login.status, 200);
  EXPECT_NE(login.body.find("accessToken"), std::string::npos) << login.body;
  const auto home = client.answer();
  EXPECT_EQ(home.status, 200);
  EXPECT_NE(home.body.find("\"code\":401"), std::string::npos) << "the second answer is the second request's";
  const std::string split = loginRequest("wrong-pw");
  for (std::size_t at = 0; at < split.size(); at += split.size() / 3 + 1) {
    ASSERT_TRUE(client.send(split.substr(at, split.size() / 3 + 1)));
    std::this_thread::sleep_for(100ms);
  }
  const auto third = client.answer();
  EXPECT_NE(third.body.find("\"code\":403"), std::string::npos) << third.body;
  EXPECT_NE(third.head.find("Connection: close"), std::string::npos) << "the third answer is the last";
  EXPECT_TRUE(client.closesWithin(2s));

  RawClient waiting(server.port());
  const std::string request = loginRequest("right-pw", "Expect: 100-continue\r\n");
  const auto bodyAt = request.find("\r\n\r\n") + 4;
  ASSERT_TRUE(waiting.send(request.substr(0, bodyAt)));
  EXPECT_EQ(waiting.answer().status, 100);
  ASSERT_TRUE(waiting.send(request.substr(bodyAt)));
  EXPECT_NE(waiting.answer().body.find("accessToken"), std::string::npos);

  const std::string body = R"({"username":"alice","password":"right-pw"})";
  ASSERT_TRUE(waiting.send(fmt::format("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                       "application/json\r\nTransfer-Encoding: chunked\r\n\r\n{:x}\r\n{}\r\n0\r\n\r\n",
                                       body.size(), body)));
  EXPECT_NE(waiting.answer().body.find("accessToken"), std::string::npos);
}

}  // namespace
}  // namespace ff::server::test
