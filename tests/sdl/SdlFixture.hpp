#pragma once

// What the SDL backend tests share: a copy of tests/fixtures/sdl in a fresh folder, completed
// with the files only a program can write (a PNG, WAV clips), and a PNG read back pixel by pixel.

#include "engine/Engine.hpp"
#include "engine/sdl/SdlHandles.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace ff::engine::testing {

// A mono 16-bit WAV of `seconds` of a soft tone.
inline void writeWav(const std::filesystem::path& file, double seconds) {
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t bytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (std::uint32_t i = 0; i < samples; ++i) {
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 2 * M_PI * 440 / rate))));
  }
}

class TempAssets {
 public:
  TempAssets() {
    root_ = std::filesystem::temp_directory_path() /
            ("ff-sdl-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
    std::filesystem::remove_all(root_);
    std::filesystem::copy(std::filesystem::path(FF_SOURCE_DIR) / "tests/fixtures/sdl", root_,
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(root_ / "sound");
    writeWav(root_ / "sound/loop.wav", 0.5);
    writeWav(root_ / "sound/click.wav", 0.1);
    // A PNG has to come from a program: a plain grass-green square.
    sdl::SurfacePtr grass(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(grass.get(), nullptr, 0xFF7BC950u);
    IMG_SavePNG(grass.get(), (root_ / "Sprites/Grass.png").string().c_str());
  }
  ~TempAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path file(const std::string& leaf) const { return root_ / leaf; }
  EngineOptions options(std::vector<std::string> scenes = {"RenderScene"}) const {
    EngineOptions o;
    o.assets = root_;
    o.layouts = root_ / "layouts";
    o.prefsStorage = PrefsStorage::Memory;
    o.scenes = std::move(scenes);
    return o;
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path root_;
};

struct Rgb {
  int r, g, b;
  static Rgb hex(std::uint32_t v) { return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}; }
  bool near(const Rgb& o, int tolerance = 12) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// A screenshot read back, addressed in layout units (origin at the centre, y up) when it is
// 1920 × 1080.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    sdl::SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (loaded) surface_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  }
  bool valid() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Rgb pixel(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return Rgb::hex(reinterpret_cast<const std::uint32_t*>(row)[x]);
  }
  Rgb at(float x, float y) const { return pixel(static_cast<int>(x + 960), static_cast<int>(540 - y)); }
  // Pixels within a layout rectangle (centre ± half) that pass `test`.
  int count(float cx, float cy, float hx, float hy, const std::function<bool(const Rgb&)>& test) const {
    int n = 0;
    for (int y = static_cast<int>(540 - cy - hy); y < static_cast<int>(540 - cy + hy); ++y) {
      for (int x = static_cast<int>(cx - hx + 960); x < static_cast<int>(cx + hx + 960); ++x) {
        if (test(pixel(x, y))) ++n;
      }
    }
    return n;
  }

 private:
  sdl::SurfacePtr surface_;
};

inline bool dark(const Rgb& c) { return c.r < 0x70 && c.g < 0x70 && c.b < 0x80; }

}  // namespace ff::engine::testing
