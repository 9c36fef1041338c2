/*
 * Fetches pictures by address, keeps them as files in a cache directory and passes the caller's
 * target a sprite string that stands for the stored file. A request is answered from the cache at
 * once or becomes a download, which checks what the bytes are, stores them, trims the cache and
 * then calls the target. File names are the hash of the address plus an extension for the kind, so
 * a later lookup needs no index. A failed download is logged and the target is not called.
 */
#include "net/ImageDownloader.hpp"

#include "async/Spawn.hpp"
#include "log/Log.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <vector>

namespace ff {
namespace {

// SHA-256 (FIPS 180-4), for cache file names only.
class Sha256 {
 public:
  // A full block is compressed at once, so used_ is below 64 between calls and the input may come
  // in pieces of any size.
  void update(std::string_view data) {
    for (unsigned char c : data) {
      block_[used_++] = c;
      if (used_ == 64) {
        compress();
        used_ = 0;
      }
    }
    length_ += data.size();
  }
  // Pads and finishes the hash in place, so it can be called once per object, with no update after
  // it.
  std::string hex() {
    const std::uint64_t bits = length_ * 8;
    block_[used_++] = 0x80;
    // The last 8 bytes of the final block hold the length. An input of 55 bytes plus the marker
    // makes 56 and still fits; 56 bytes make 57, so this block is filled with zeros and the length
    // goes into another.
    if (used_ > 56) {
      while (used_ < 64) block_[used_++] = 0;
      compress();
      used_ = 0;
    }
    while (used_ < 56) block_[used_++] = 0;
    // The bit count is written high byte first: a 3-byte input has 24 bits, so seven zero bytes
    // and then 0x18.
    for (int i = 7; i >= 0; --i) block_[used_++] = static_cast<unsigned char>(bits >> (8 * i));
    compress();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::uint32_t word : state_) {
      // Each word gives eight digits, leading zeros included, so the text is always 64 long, which
      // cachedFile checks for.
      for (int i = 28; i >= 0; i -= 4) out += kDigits[(word >> i) & 0xF];
    }
    return out;
  }

 private:
  // n must stay between 1 and 31, since a shift by 32 is undefined.
  static std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
  void compress() {
    static constexpr std::array<std::uint32_t, 64> k = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::array<std::uint32_t, 64> w{};
    for (int i = 0; i < 16; ++i) {
      // Assembled high byte first whatever the machine's byte order. The casts keep a byte of 0x80
      // or more from being shifted into the sign bit of an int.
      w[i] = (std::uint32_t(block_[4 * i]) << 24) | (std::uint32_t(block_[4 * i + 1]) << 16) |
             (std::uint32_t(block_[4 * i + 2]) << 8) | std::uint32_t(block_[4 * i + 3]);
    }
    // Each later word mixes four earlier ones: w[16] comes from w[0], w[1], w[9] and w[14].
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // These are copies; state_ must keep its old values until they are added in at the end.
    auto [a, b, c, d, e, f, g, h] = state_;
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
      const std::uint32_t ch = (e & f) ^ (~e & g);
      const std::uint32_t t1 = h + s1 + ch + k[i] + w[i];
      const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
      const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
      const std::uint32_t t2 = s0 + maj;
      // The order matters: each variable takes its neighbour's old value before that neighbour is
      // overwritten.
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> add{a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) state_[i] += add[i];
  }

  std::array<std::uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<unsigned char, 64> block_{};
  std::size_t used_ = 0;
  std::uint64_t length_ = 0;
};

// Must list each kind pictureKind can return. A kind left out would be stored, but cachedFile
// would not find it and trimCache would not count it.
constexpr std::array<std::string_view, 5> kKinds = {"png", "jpg", "gif", "webp", "svg"};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The address without its query, for log lines: a signed picture address may carry a key there.
std::string forLog(std::string_view url) {
  return std::string(url.substr(0, std::min(url.find('?'), url.find('#'))));
}

}  // namespace

ImageDownloader::ImageDownloader(Options options)
    : options_(std::move(options)),
      ownPool_(options_.pool ? nullptr : std::make_unique<HttpRequestPool>()),
      pool_(options_.pool ? *options_.pool : *ownPool_) {}

ImageDownloader::~ImageDownloader() = default;

std::string ImageDownloader::cacheKey(std::string_view url) {
  Sha256 hash;
  hash.update(url);
  return hash.hex();
}

bool ImageDownloader::isFetchable(std::string_view url) {
  std::string_view rest;
  if (startsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else if (startsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
  // The cast matters where char is signed: without it bytes from 0x80 up would be negative and
  // count as control characters.
  return std::none_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
  });
}

// Judges by the content alone, not by the address or a reply header; an empty result means no
// known kind.
std::string_view ImageDownloader::pictureKind(std::string_view bytes) {
  auto starts = [&](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
  if (starts("\x89PNG\r\n\x1a\n")) return "png";
  if (starts("\xFF\xD8\xFF")) return "jpg";
  if (starts("GIF87a") || starts("GIF89a")) return "gif";
  // RIFF is a container for other formats too, so the name at byte 8 decides. The size test comes
  // first because substr throws when it starts past the end.
  if (bytes.size() >= 12 && starts("RIFF") && bytes.substr(8, 4) == "WEBP") return "webp";
  // An SVG document: optional byte-order mark, space, an XML declaration or comments, then <svg.
  std::string_view text = bytes.substr(0, 4096);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t svg = text.find("<svg");
  if (svg != std::string_view::npos) {
    const std::string_view before = text.substr(0, svg);
    const std::size_t first = before.find_first_not_of(" \t\r\n");
    // "<?xml version='1.0'?><svg" passes because the text before the tag starts with a bracket;
    // "hello <svg" does not.
    if (first == std::string_view::npos || before[first] == '<') return "svg";
  }
  return {};
}

std::optional<std::filesystem::path> ImageDownloader::cachedFile(std::string_view urlOrSprite) const {
  if (options_.cacheDir.empty()) return std::nullopt;
  std::string key;
  if (urlOrSprite.substr(0, kSpritePrefix.size()) == kSpritePrefix) {
    key = std::string(urlOrSprite.substr(kSpritePrefix.size()));
    // Only a key this class made names a file: 64 hex digits, nothing that could climb out.
    if (key.size() != 64 || key.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
  } else {
    key = cacheKey(urlOrSprite);
  }
  // The key does not tell the kind, so each extension is tried in turn. A file system error counts
  // as not found.
  for (std::string_view kind : kKinds) {
    std::filesystem::path file = options_.cacheDir / (key + "." + std::string(kind));
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

void ImageDownloader::Request::start() { owner_->begin(std::move(*this)); }

void ImageDownloader::begin(Request request) {
  if (!isFetchable(request.url_)) {
    log::errorf("picture not loaded: \"{}\" is not an http or https address", forLog(request.url_));
    return;
  }
  // On a hit the target runs before begin returns; otherwise it runs later, from the download.
  if (auto file = cachedFile(request.url_)) {
    // A hit counts as a use for the least-recently-used bound.
    std::error_code error;
    std::filesystem::last_write_time(*file, std::filesystem::file_time_type::clock::now(), error);
    if (request.target_) request.target_(spritePath(request.url_));
    return;
  }
  async::spawn(lifetime_, download(std::move(request.url_), std::move(request.target_)), "picture download");
}

async::Task<void> ImageDownloader::download(std::string url, Target target) {
  ++downloading_;
  struct CountedOut {
    std::size_t& downloading;
    // A destructor does the counting down, so the early returns and a coroutine destroyed while it
    // waits are covered as well.
    ~CountedOut() { --downloading; }
  } countedOut{downloading_};
  // Pictures are public: no Authorization header goes to the picture's host.
  HttpRequest request(pool_, HttpMethod::Get, url, {}, {},
                      HttpLimits{.connectTimeout = options_.connectTimeout,
                                 .requestTimeout = options_.requestTimeout,
                                 .maxBodyBytes = options_.maxPictureBytes});
  HttpRequest::Result result = co_await request;
  if (result.tooLarge) {
    log::errorf("picture dropped: {} is larger than the {} bytes allowed", forLog(url), options_.maxPictureBytes);
    co_return;
  }
  if (result.failed) {
    log::errorf("picture download failed: {}: {}", forLog(url), result.error);
    co_return;
  }
  const std::string_view kind = pictureKind(result.body);
  if (kind.empty()) {
    log::errorf("picture dropped: {} is not a PNG, JPEG, GIF, WebP or SVG picture", forLog(url));
    co_return;
  }
  const std::string key = cacheKey(url);
  if (!store(key, kind, result.body)) co_return;
  // Trimming follows the store so that the new file is counted, and precedes the target so that
  // the target is told about the cache as it stands afterwards.
  trimCache();
  if (target) target(std::string(kSpritePrefix) + key);
}

std::optional<std::filesystem::path> ImageDownloader::store(const std::string& key, std::string_view kind,
                                                            const std::string& bytes) {
  std::error_code error;
  std::filesystem::create_directories(options_.cacheDir, error);
  if (error) {
    log::errorf("picture cache {} cannot be made: {}", options_.cacheDir.string(), error.message());
    return std::nullopt;
  }
  const std::filesystem::path file = options_.cacheDir / (key + "." + std::string(kind));
  // In the same directory as the final file, so the rename stays within one file system. The
  // ".part" extension is not in kKinds, so lookups and trimming pass it by.
  const std::filesystem::path temporary = options_.cacheDir / (key + ".part");
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      log::errorf("picture cache: cannot write {}", temporary.string());
      std::filesystem::remove(temporary, error);
      return std::nullopt;
    }
  }
  // A half-written file is never seen under the final name.
  std::filesystem::rename(temporary, file, error);
  if (error) {
    log::errorf("picture cache: cannot store {}: {}", file.string(), error.message());
    std::filesystem::remove(temporary, error);
    return std::nullopt;
  }
  return file;
}

void ImageDownloader::trimCache() {
  struct Entry {
    std::filesystem::path file;
    std::filesystem::file_time_type used;
    std::uintmax_t size;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(options_.cacheDir, error)) {
    std::error_code e;
    if (!item.is_regular_file(e)) continue;
    const std::string extension = item.path().extension().string();
    if (std::none_of(kKinds.begin(), kKinds.end(), [&](std::string_view k) { return extension == "." + std::string(k); })) {
      continue;  // only the cache's own files are ever removed
    }
    Entry entry{item.path(), item.last_write_time(e), item.file_size(e)};
    total += entry.size;
    entries.push_back(std::move(entry));
  }
  if (total <= options_.maxCacheBytes) return;
  // Oldest use first; begin renews the write time on each hit. With a bound of 100 and sizes 40,
  // 50 and 30 in this order, the total is 120, removing the first leaves 80 and the loop stops.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  // The newest file stays even when it alone passes the bound: it is the one just asked for.
  for (std::size_t i = 0; i + 1 < entries.size() && total > options_.maxCacheBytes; ++i) {
    std::error_code e;
    // Only a file really removed lowers the total; when one cannot be deleted, the next oldest is
    // tried.
    if (std::filesystem::remove(entries[i].file, e)) total -= entries[i].size;
  }
}

// With a shared pool this moves its other requests forward too. Downloads resume inside this call,
// so their targets can run here.
void ImageDownloader::poll() { pool_.poll(); }

}  // namespace ff
