#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace ff::engine::sdl {

// Owning pointers for every SDL handle the backends keep, each freed by its own SDL call.
template <class T, void (*Free)(T*)>
struct SdlDeleter {
  void operator()(T* handle) const {
    if (handle != nullptr) Free(handle);
  }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<SDL_Window, SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_Renderer, SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_Texture, SDL_DestroyTexture>>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_Surface, SDL_FreeSurface>>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter<TTF_Font, TTF_CloseFont>>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter<Mix_Chunk, Mix_FreeChunk>>;

// SDL_free for memory SDL hands over (clipboard text, WAV buffers).
struct SdlFree {
  void operator()(void* memory) const { SDL_free(memory); }
};
template <class T>
using SdlMemory = std::unique_ptr<T, SdlFree>;

}  // namespace ff::engine::sdl
