/*
 * Keeps the books of playback without a device: start() looks up a clip's length and files a voice
 * with that many seconds left, advance() takes game time off the voices that play once, and
 * playing() reads what remains. Lengths are cached by path, and a voice stays in the map until
 * stop() removes it.
 */
#include "engine/sdl/SilentOutput.hpp"

#include "log/Log.hpp"
#include "engine/sdl/SdlHandles.hpp"

namespace ff::engine::sdl {

std::optional<double> SilentOutput::clipLength(const std::filesystem::path& file) {
  SDL_AudioSpec spec{};
  Uint8* raw = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(file.string().c_str(), &spec, &raw, &bytes) == nullptr) return std::nullopt;
  SdlMemory<Uint8> samples(raw);
  // Bytes for one sample on all channels: 16-bit stereo gives 2 × 2 = 4, so 176400 bytes at 44100
  // Hz last 1 second.
  const double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
  if (frameBytes <= 0 || spec.freq <= 0) return std::nullopt;
  return bytes / frameBytes / spec.freq;
}

std::optional<double> SilentOutput::length(const std::filesystem::path& file) {
  const std::string key = file.string();
  if (auto it = lengths_.find(key); it != lengths_.end()) return it->second;
  auto seconds = clipLength(file);
  if (!seconds) log::errorf("cannot read the sound {}: {}", key, SDL_GetError());
  // An unreadable file is cached too, so its error is logged once.
  lengths_.emplace(key, seconds);
  return seconds;
}

AudioOutput::Voice SilentOutput::start(const std::filesystem::path& file, float, Loop loop) {
  const auto seconds = length(file);
  if (!seconds) return kNoVoice;
  voices_[++last_] = Playing{*seconds, loop};
  return last_;
}

bool SilentOutput::playing(Voice voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && (it->second.loop == Loop::Forever || it->second.remaining > 0);
}

void SilentOutput::oneShot(const std::filesystem::path& file, float) {
  if (length(file)) ++oneShots_;
}

void SilentOutput::advance(double seconds) {
  for (auto& [voice, state] : voices_) {
    if (state.loop == Loop::Once) state.remaining -= seconds;
  }
}

}  // namespace ff::engine::sdl
