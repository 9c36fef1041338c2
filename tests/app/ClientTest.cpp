#include "app/Client.hpp"
#include "async/Spawn.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "net/HttpRequest.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace ff {
namespace {

async::Task<void> fetch(HttpRequestPool& pool, std::string url, HttpRequest::Result& result, bool& done) {
  HttpRequest request(pool, HttpMethod::Get, std::move(url), {}, "");
  result = co_await request;
  done = true;
}

// The client as main() runs it without a display, with the real time step: between frames it
// sleeps while nothing needs one.
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings settings;
    settings.BASE_URL = server_.baseUrl();
    settings.MQTT_TCP_PORT = 1;
    settings.prefsFile = folder_ / "prefs.json";
    settings.cacheDir = folder_ / "cache";
    settings.window = WindowMode::Headless;
    settings.mute = true;
    client_ = std::make_unique<Client>(settings);
    ASSERT_TRUE(client_->ready());
    // The login screen's clouds are the only thing on it that moves.
    client_->engine().activeScene()->find("Video_BG")->setActive(false);
  }
  void TearDown() override { client_.reset(); }

  test::LoopbackServer server_;
  test::TempFolder folder_{"ff-client"};
  std::unique_ptr<Client> client_;
};

// A reply that takes half a second: the loop sleeps on the network's descriptor and wakes when
// the reply is there, drawing a few frames where a busy loop draws thirty.
TEST_F(ClientTest, AnIdleClientSleepsUntilTheNetworkReplyArrives) {
  server_.answer([](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    response.set_content("slow", "text/plain");
  });
  engine::FrameLoop& frames = client_->engine().frames();
  frames.runFrame();
  reactive::Lifetime owner;
  HttpRequest::Result result;
  bool done = false;
  async::spawn(owner, fetch(client_->container().get<HttpRequestPool>(), server_.baseUrl() + "slow", result, done),
               "slow fetch");
  const auto before = frames.idle().counts();
  int count = 0;
  while (count < 200) {
    frames.runFrame();
    ++count;
    if (done) break;
    frames.waitForNextFrame();
  }
  ASSERT_TRUE(done);
  EXPECT_FALSE(result.failed) << result.error;
  EXPECT_EQ(result.body, "slow");
  EXPECT_LE(count, 10);
  EXPECT_GT(frames.idle().counts().descriptor, before.descriptor) << "woken by the reply";
}

// A stop asked for from another thread (a signal handler's flag) ends a loop that sleeps.
TEST_F(ClientTest, AStopFromAnotherThreadEndsTheSleepingLoop) {
  std::atomic<bool> stop{false};
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop.store(true);
  });
  EXPECT_EQ(client_->run(stop), 0);
  stopper.join();
  EXPECT_GE(client_->engine().frames().idle().counts().waits, 1u);
}

}  // namespace
}  // namespace ff
