#pragma once

#include "app/GameComponents.hpp"
#include "app/GameInstaller.hpp"
#include "app/Settings.hpp"
#include "automation/Driver.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/FrameLoop.hpp"
#include "engine/Scene.hpp"
#include "net/ImageDownloader.hpp"
#include "reactive/Reaction.hpp"
#include "support/LoopbackServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ff::test {

// The game's container, installer and engine, headless and in this process, with the real
// layouts, against a loopback server that answers each API path with the body set for it (and an
// empty success for the rest). The driver taps, types and dumps as it does for the real client.
class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture() = default;
  // InOrder: the server answers one request at a time, in the order the client started them.
  explicit ScreenFixture(LoopbackServer::Serving serving) : server_(serving) {}

  void SetUp() override {
    server_.answer([this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(routesMutex_);
      std::string path = request.path.substr(std::string("/api/").size());
      if (!routeParameter_.empty() && request.has_param(routeParameter_)) {
        path += "?" + routeParameter_ + "=" + request.get_param_value(routeParameter_);
      }
      auto it = routes_.find(path);
      response.set_content(it != routes_.end() ? it->second : R"({"success":1,"code":0,"message":"","data":null})",
                           "application/json");
    });
    settings_.BASE_URL = server_.baseUrl();
    settings_.MQTT_TCP_PORT = 1;  // no broker: the push channel fails quietly
    engine::EngineOptions options;
    options.assets = std::string(FF_SOURCE_DIR) + "/assets";
    options.prefsStorage = engine::PrefsStorage::Memory;
    engine_ = std::make_unique<engine::Engine>(options);
    container_.bind<engine::Engine>(*engine_);
    addServices();
    GameComponents::registerAll(engine_->components(), container_);
    GameInstaller(container_, *engine_, settings_).InstallBindings();
    driver_ = std::make_unique<automation::Driver>(*engine_);
  }
  void TearDown() override {
    driver_.reset();
    engine_.reset();
    // A reaction still queued when its screen went is freed by the next flush.
    reactive::flush();
  }

  // Services of the platform that a test adds before the game's registrations (the picture cache).
  virtual void addServices() {}
  // The picture cache in `folder`, polled with the network as the client polls it (for addServices).
  ImageDownloader& addPictureCache(const std::filesystem::path& folder) {
    auto& pictures = container_.emplace<ImageDownloader>(ImageDownloader::Options{.cacheDir = folder});
    engine_->frames().addHook(engine::FramePhase::NetworkPoll, "ImageDownloader", [&pictures] { pictures.poll(); });
    return pictures;
  }

  // The body of the reply envelope for `path` ("character/user"), data as JSON text.
  void route(const std::string& path, const std::string& data) {
    std::lock_guard lock(routesMutex_);
    routes_[path] = R"({"success":1,"code":0,"message":"","data":)" + data + "}";
  }
  // Routes of one path that differ by the query parameter `name` are told apart by it: they are
  // set as "path?name=value" ("friend/by-status?status=PENDING").
  void keyRoutesBy(const std::string& name) {
    std::lock_guard lock(routesMutex_);
    routeParameter_ = name;
  }
  void routeFailure(const std::string& path, const std::string& message) {
    std::lock_guard lock(routesMutex_);
    routes_[path] = R"({"success":0,"code":400,"message":")" + message + R"(","data":null})";
  }

  std::string run(const std::string& command) { return driver_->execute(command); }
  // Runs frames until `done` holds or `seconds` of real time pass; false on the timeout.
  bool frameUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_->runFrame();
    }
    return true;
  }
  engine::GameObject& object(const std::string& path) {
    engine::GameObject* found = engine_->activeScene()->find(path);
    if (found == nullptr) throw std::runtime_error("no object " + path);
    return *found;
  }
  bool visible(const std::string& path) { return object(path).activeInHierarchy(); }
  template <class T>
  T& store() {
    return container_.get<T>();
  }

  // The routes outlive the server, whose workers may still be answering requests left in flight
  // when a test ends.
  std::mutex routesMutex_;
  std::map<std::string, std::string> routes_;
  std::string routeParameter_;
  LoopbackServer server_;
  Settings settings_;
  Container container_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<automation::Driver> driver_;
};

}  // namespace ff::test
