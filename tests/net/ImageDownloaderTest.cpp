/*
 * Downloads pictures from a loopback server into a cache directory on disk and checks what reaches
 * the target callback, the cache and the wire. A load is described, given an optional target and
 * started; the download then advances as the downloader, or the request pool it shares, is polled.
 * The target gets a sprite path built from the hash of the address, and the same path or the
 * address finds the cached file again. Each test has its own directory, so the number of files in
 * it can be checked exactly.
 */
#include "net/HttpTransport.hpp"
#include "net/ImageDownloader.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Poll.hpp"
#include "support/SilentServer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ff::test {
namespace {

// Eight signature bytes and 992 of filler. The size matters: it stays under the 4096-byte picture
// cap, and the cache bound test counts in these 1000-byte steps.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(992, 'p');  // 1000 bytes
const std::string kSvg = R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)";

class ImageDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side out of each other's files.
    cache_ = std::filesystem::temp_directory_path() /
             ("ff-pictures-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, since a stale file would
    // turn a download into a cache hit.
    std::filesystem::remove_all(cache_);
    // The start of the path picks the answer: rfind with position 0 matches at the beginning
    // alone. Other paths get the small PNG.
    server_.answer([](const httplib::Request& request, httplib::Response& response) {
      if (request.path.rfind("/missing", 0) == 0) {
        response.status = 404;
      } else if (request.path.rfind("/page", 0) == 0) {
        response.set_content("<html><body>not a picture</body></html>", "text/html");
      } else if (request.path.rfind("/big", 0) == 0) {
        // 6000 bytes against a cap of 4096. The signature and content type are those of a real
        // PNG, so size is the reason for refusal.
        response.set_content(kPng + std::string(5000, 'x'), "image/png");
      } else if (request.path.rfind("/drawing", 0) == 0) {
        response.set_content(kSvg, "image/svg+xml");
      } else {
        response.set_content(kPng, "image/png");
      }
    });
  }
  void TearDown() override { std::filesystem::remove_all(cache_); }

  // The default of 1 MiB holds every picture a test loads, so files are dropped for space just
  // where a test passes a smaller bound.
  ImageDownloader::Options options(std::uintmax_t maxCache = 1 << 20) {
    return {.cacheDir = cache_, .maxPictureBytes = 4096, .maxCacheBytes = maxCache};
  }
  std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(server_.port()) + path; }
  // Loads `address` and waits until the download has ended; the sprite path the target got.
  std::string fetch(ImageDownloader& pictures, const std::string& address) {
    // Stays empty when the target is not called, which is how tests recognise a failed load. The
    // target refers to this local, so the function waits for the download to end before returning.
    std::string shown;
    pictures.load(address).into([&](const std::string& sprite) { shown = sprite; }).start();
    EXPECT_TRUE(pollUntil([&] { pictures.poll(); }, [&] { return pictures.downloading() == 0; }));
    return shown;
  }
  std::size_t cachedFiles() {
    std::size_t count = 0;
    // The directory may not exist yet, and directory_iterator would throw on it.
    if (std::filesystem::exists(cache_)) {
      for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(cache_)) ++count;
    }
    return count;
  }

  LoopbackServer server_;
  std::filesystem::path cache_;
};

TEST_F(ImageDownloaderTest, CacheNamesAreTheSha256OfTheAddress) {
  EXPECT_EQ(ImageDownloader::cacheKey("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(ImageDownloader::cacheKey(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // 1000 bytes span 16 of SHA-256's 64-byte blocks once padded, so this covers hashing over many
  // blocks; the two inputs above fit in one.
  EXPECT_EQ(ImageDownloader::cacheKey(std::string(1000, 'a')),
            "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST_F(ImageDownloaderTest, LoadsIntoTheTargetKeepsTheFileAndServesTheNextLoadFromTheCache) {
  ImageDownloader pictures(options());
  // The query is part of the hashed address, so another size would be another cache entry.
  const std::string address = url("/avatars/alice.png?size=128");
  const std::string sprite = fetch(pictures, address);
  EXPECT_EQ(sprite, "Remote/" + ImageDownloader::cacheKey(address));
  const auto file = pictures.cachedFile(sprite);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->filename(), ImageDownloader::cacheKey(address) + ".png");
  std::ifstream in(*file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kPng);
  EXPECT_FALSE(server_.last().hasHeader("Authorization"));

  std::string again;
  // No poll follows start(), so the target must have been called inside it. The request count
  // staying at 1 confirms that the network was not used.
  pictures.load(address).into([&](const std::string& s) { again = s; }).start();
  EXPECT_EQ(again, sprite);  // at once, from the cache
  EXPECT_EQ(server_.requests().size(), 1u);

  EXPECT_EQ(fetch(pictures, url("/drawing.svg")).empty(), false);
  EXPECT_EQ(pictures.cachedFile(url("/drawing.svg"))->extension(), ".svg");
}

TEST_F(ImageDownloaderTest, WithoutATargetOnlyFillsTheCache) {
  ImageDownloader pictures(options());
  pictures.load(url("/avatars/bob.png")).start();
  ASSERT_TRUE(pollUntil([&] { pictures.poll(); }, [&] { return pictures.downloading() == 0; }));
  EXPECT_TRUE(pictures.cachedFile(url("/avatars/bob.png")));
}

TEST_F(ImageDownloaderTest, OnlyHttpAndHttpsAddressesAreFetched) {
  ImageDownloader pictures(options());
  // Besides other schemes, this covers addresses with no host, with a blank inside, and with no
  // scheme.
  for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/a.png", "javascript:alert(1)", "http://",
                              "https:///a.png", "", "http://127.0.0.1/a b.png", "/etc/passwd"}) {
    bool shown = false;
    pictures.load(address).into([&](const std::string&) { shown = true; }).start();
    // Checked right after start() without polling: a refused address must not even begin a
    // download.
    EXPECT_EQ(pictures.downloading(), 0u) << address;
    EXPECT_FALSE(shown) << address;
  }
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(ImageDownloader::isFetchable("HTTPS://example.test/a.png"));
  // A sprite path only names a cache file when it holds a key this class made.
  EXPECT_FALSE(pictures.cachedFile("Remote/../../etc/passwd"));
}

TEST_F(ImageDownloaderTest, FailedTooLargeAndNonPictureRepliesAreDropped) {
  ImageDownloader pictures(options());
  for (const char* path : {"/missing.png", "/big.png", "/page.html"}) {
    EXPECT_EQ(fetch(pictures, url(path)), "") << path;
    EXPECT_FALSE(pictures.cachedFile(url(path))) << path;
  }
  // Failed downloads must not leave partial files behind either.
  EXPECT_EQ(cachedFiles(), 0u);
  EXPECT_EQ(fetch(pictures, "http://127.0.0.1:1/nobody-listens.png"), "");
}

TEST_F(ImageDownloaderTest, ASilentHostOrAnEndlessPictureIsDroppedInTime) {
  // A host that takes the connection and never answers: dropped at the request time-out.
  SilentServer silent;
  auto bounded = options();
  bounded.requestTimeout = std::chrono::milliseconds(300);
  ImageDownloader pictures(bounded);
  bool shown = false;
  pictures.load(silent.url("/avatars/slow.png")).into([&](const std::string&) { shown = true; }).start();
  ASSERT_TRUE(pollUntil([&] { pictures.poll(); }, [&] { return pictures.downloading() == 0; }, 5));
  EXPECT_FALSE(shown);
  // One connection was made, so the time-out ended a real wait, and the request was not tried
  // again.
  EXPECT_EQ(silent.accepted(), 1);

  // A picture streamed without a length, far past the cap: reading stops at the cap.
  auto sent = std::make_shared<std::atomic<std::size_t>>(0);
  server_.answer([sent](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("image/png", [sent](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= 64u * 1024 * 1024) {
        sink.done();
        return true;
      }
      // The first chunk is a proper PNG start, so the stream can't be turned away for its content
      // and must be stopped by its size.
      const std::string chunk = offset == 0 ? kPng : std::string(64 * 1024, 'p');
      if (!sink.write(chunk.data(), chunk.size())) return false;
      *sent += chunk.size();
      return true;
    });
  });
  EXPECT_EQ(fetch(pictures, url("/endless.png")), "");
  EXPECT_FALSE(pictures.cachedFile(url("/endless.png")));
  // Far above the 4096-byte cap to leave room for data sitting in socket buffers, yet well below
  // the 64 MiB on offer.
  EXPECT_LT(sent->load(), 16u * 1024 * 1024);
}

TEST_F(ImageDownloaderTest, OnePoolPolledOnceServesTheTransportAndThePictures) {
  // Declared before its two users, so it is destroyed after them; both hold a pointer to it.
  HttpRequestPool pool;
  HttpTransport http({.baseUrl = url("/api/"), .accessToken = nullptr, .pool = &pool});
  // The local variable hides the member function of the same name, hence this->.
  auto options = this->options();
  options.pool = &pool;
  ImageDownloader pictures(options);
  std::string shown;
  pictures.load(url("/avatars/carol.png")).into([&](const std::string& sprite) { shown = sprite; }).start();
  auto call = http.GetRaw("home");
  EXPECT_EQ(pool.active(), 2u);  // both requests wait in the one pool
  // Neither the transport nor the downloader is polled itself; driving the pool must finish both
  // requests.
  ASSERT_TRUE(pollUntil([&] { pool.poll(); }, [&] { return call.done() && pictures.downloading() == 0; }));
  EXPECT_FALSE(shown.empty());
  // The server answers this path with PNG bytes. That is no error, because a raw call does not
  // parse the body.
  EXPECT_NO_THROW(call.result());
}

TEST_F(ImageDownloaderTest, CacheKeepsItsBoundByDroppingTheLeastRecentlyUsed) {
  ImageDownloader pictures(options(2500));  // room for two 1000-byte pictures
  const std::string first = url("/1.png");
  const std::string second = url("/2.png");
  const std::string third = url("/3.png");
  fetch(pictures, first);
  fetch(pictures, second);
  // Using the first again makes the second the least recently used.
  std::filesystem::last_write_time(*pictures.cachedFile(second),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
  // The first file is now older, 20 seconds against 10, and would be dropped first. The cache hit
  // below has to renew its time, so that the third picture, which brings the total to 3000 bytes,
  // pushes out the second.
  std::filesystem::last_write_time(*pictures.cachedFile(first),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::seconds(20));
  pictures.load(first).start();  // a cache hit
  fetch(pictures, third);
  EXPECT_TRUE(pictures.cachedFile(first));
  EXPECT_FALSE(pictures.cachedFile(second));
  EXPECT_TRUE(pictures.cachedFile(third));
  EXPECT_EQ(cachedFiles(), 2u);
}

}  // namespace
}  // namespace ff::test
