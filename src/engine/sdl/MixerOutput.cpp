/*
 * Plays sound files on 32 SDL_mixer channels: 0 to 15 belong to voices that the caller starts and
 * stops, 16 to 31 to effects that are started and forgotten. Both paths fetch their clip from one
 * cache keyed by file path, which owns the decoded data until destruction. A voice is simply its
 * channel number, and sourceBusy_ records which of them are taken.
 */
#include "engine/sdl/MixerOutput.hpp"

#include "log/Log.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace ff::engine::sdl {
namespace {

int mixerVolume(float volume) {
  // std::clamp lets NaN through and std::lround has no defined result for it, so NaN becomes
  // silence. Otherwise 0.5 gives 64 of 128.
  if (std::isnan(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = fmt::format("no audio: {}", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = fmt::format("no audio device: {}", Mix_GetError());
    // Balances the successful SDL_InitSubSystem, as no object exists yet whose destructor would do
    // it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
  Mix_ReserveChannels(kSourceChannels);
  return std::unique_ptr<MixerOutput>(new MixerOutput());
}

MixerOutput::~MixerOutput() {
  Mix_HaltChannel(-1);
  chunks_.clear();  // freed while the device is still open
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::chunk(const std::filesystem::path& file) {
  const std::string key = file.string();
  // The stored pointer may be null for a file that failed before, so callers must check it.
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
  ChunkPtr loaded(Mix_LoadWAV(key.c_str()));
  if (!loaded) log::errorf("cannot read the sound {}: {}", key, Mix_GetError());
  // A file that cannot be read is remembered too, so it is reported once.
  return chunks_.emplace(key, std::move(loaded)).first->second.get();
}

AudioOutput::Voice MixerOutput::start(const std::filesystem::path& file, float volume, Loop loop) {
  Mix_Chunk* clip = chunk(file);
  if (clip == nullptr) return kNoVoice;
  // The flags decide, not Mix_Playing: a clip that has ended by itself still holds its channel
  // until stop() is called for it.
  const auto free = std::find(std::begin(sourceBusy_), std::end(sourceBusy_), false);
  if (free == std::end(sourceBusy_)) {
    log::warnf("more than {} sounds at once: {} is not played", kSourceChannels, file.string());
    return kNoVoice;
  }
  const int channel = static_cast<int>(free - std::begin(sourceBusy_));
  // Volume stays with a channel from its last use, so it is set before the new clip starts.
  Mix_Volume(channel, mixerVolume(volume));
  if (Mix_PlayChannel(channel, clip, loop == Loop::Forever ? -1 : 0) < 0) {
    log::errorf("cannot play the sound {}: {}", file.string(), Mix_GetError());
    return kNoVoice;
  }
  *free = true;
  return channel;
}

void MixerOutput::stop(Voice voice) {
  // The voice indexes sourceBusy_ below, so anything outside 0 to 15 must be turned away.
  if (voice < 0 || voice >= kSourceChannels) return;
  Mix_HaltChannel(voice);
  sourceBusy_[voice] = false;
}

void MixerOutput::setVolume(Voice voice, float volume) {
  if (voice >= 0 && voice < kSourceChannels) Mix_Volume(voice, mixerVolume(volume));
}

bool MixerOutput::playing(Voice voice) const {
  return voice >= 0 && voice < kSourceChannels && Mix_Playing(voice) != 0;
}

void MixerOutput::oneShot(const std::filesystem::path& file, float volume) {
  Mix_Chunk* clip = chunk(file);
  if (clip == nullptr) return;
  // A free channel outside the sources' ones, its volume set before it starts; when all are busy
  // the effect is dropped, not queued.
  for (int channel = kSourceChannels; channel < kSourceChannels + kOneShotChannels; ++channel) {
    if (Mix_Playing(channel) != 0) continue;
    Mix_Volume(channel, mixerVolume(volume));
    Mix_PlayChannel(channel, clip, 0);
    return;
  }
}

}  // namespace ff::engine::sdl
