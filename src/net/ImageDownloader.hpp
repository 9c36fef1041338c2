#pragma once

#include "async/Task.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "net/HttpRequest.hpp"
#include "reactive/Lifetime.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ff {

// Loads pictures that the server names by address (the player's avatar) into image widgets,
// through a disk cache. Only http and https addresses are fetched, never with the access token;
// a reply larger than the cap or that is not a PNG, JPEG, GIF, WebP or SVG picture is dropped.
// Cache files are named by the SHA-256 of the address, never by the address itself, and the
// cache is kept under a size bound by removing the least recently used files. Main thread only;
// downloads go through the request pool shared with the HTTP transport, which the frame loop
// polls once per frame (or through a pool of its own, which poll() drives).
//
//   downloader.load(profile->avatar).into(avatarImage).start();   // shown as soon as it is there
//   downloader.load(profile->avatar).start();                     // only fills the cache
//
// Every picture is kept in the cache and appears at once, without a fade. It is shown through its sprite path, "Remote/<hash>", which names the cache file.
class ImageDownloader {
 public:
  static constexpr std::string_view kSpritePrefix = "Remote/";

  struct Options {
    std::filesystem::path cacheDir;
    std::size_t maxPictureBytes = 4 * 1024 * 1024;
    std::uintmax_t maxCacheBytes = 64 * 1024 * 1024;
    // The request pool shared with the HTTP transport, which must outlive the downloader; null: a
    // pool of its own.
    HttpRequestPool* pool = nullptr;
    // The transport's bounds: a download not connected or not done in time is dropped; a picture
    // past maxPictureBytes is dropped while it arrives.
    std::chrono::milliseconds connectTimeout = HttpLimits::kConnectTimeout;
    std::chrono::milliseconds requestTimeout = HttpLimits::kRequestTimeout;
  };

  // Whatever shows the picture: it gets the picture's sprite path once the picture is there.
  using Target = std::function<void(const std::string& spritePath)>;

  // One picture request, filled in step by step and sent by start().
  class Request {
   public:
    // The image that shows the picture once it is there; a destroyed image is skipped.
    Request& into(engine::Handle<engine::Image> image) {
      return into([image](const std::string& spritePath) {
        if (engine::Image* target = image.get()) target->setSprite(spritePath);
      });
    }
    Request& into(Target target) {
      target_ = std::move(target);
      return *this;
    }
    void start();

   private:
    friend class ImageDownloader;
    Request(ImageDownloader& owner, std::string url) : owner_(&owner), url_(std::move(url)) {}
    ImageDownloader* owner_;
    std::string url_;
    Target target_;
  };

  explicit ImageDownloader(Options options);
  ImageDownloader(const ImageDownloader&) = delete;
  ImageDownloader& operator=(const ImageDownloader&) = delete;
  ~ImageDownloader();

  Request load(std::string url) { return Request(*this, std::move(url)); }

  // Moves the downloads of the downloader's pool forward (the shared pool's too, when it has one);
  // a picture is shown as soon as its download ends.
  void poll();

  // The cache key of an address: the hex SHA-256 of its text.
  static std::string cacheKey(std::string_view url);
  static std::string spritePath(std::string_view url) { return std::string(kSpritePrefix) + cacheKey(url); }
  // The cached file for an address or a "Remote/<hash>" sprite path, if there is one.
  std::optional<std::filesystem::path> cachedFile(std::string_view urlOrSprite) const;
  // True for an http:// or https:// address with a host.
  static bool isFetchable(std::string_view url);
  // The picture kind by its first bytes: "png", "jpg", "gif", "webp", "svg", or empty.
  static std::string_view pictureKind(std::string_view bytes);

  const std::filesystem::path& cacheDir() const { return options_.cacheDir; }
  std::size_t downloading() const { return downloading_; }

 private:
  void begin(Request request);
  async::Task<void> download(std::string url, Target target);
  std::optional<std::filesystem::path> store(const std::string& key, std::string_view kind, const std::string& bytes);
  void trimCache();

  Options options_;
  std::unique_ptr<HttpRequestPool> ownPool_;  // only without a shared pool
  HttpRequestPool& pool_;
  std::size_t downloading_ = 0;
  // Declared last: it ends first, and the downloads still in flight end with it (leaving the pool
  // and counting themselves out) before anything else goes.
  reactive::Lifetime lifetime_;
};

}  // namespace ff
