/*
 * Turns text such as "Ctrl+Shift+V" into an SDL_Keysym. The text is cut at a "+", each part before
 * the cut is matched against a fixed modifier table, and the rest goes to SDL's own name lookup.
 * No state is kept between calls, and the first part that fails ends the parse with a message in
 * error.
 */
#include "engine/sdl/KeyNames.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <fmt/format.h>
#include <utility>

namespace ff::engine::sdl {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values other than EOF, so each byte passes through
  // unsigned char first.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::optional<Uint16> modifier(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Uint16>, 6> kModifiers = {{
      {"shift", KMOD_LSHIFT},
      {"ctrl", KMOD_LCTRL},
      {"control", KMOD_LCTRL},
      {"alt", KMOD_LALT},
      {"gui", KMOD_LGUI},
      {"super", KMOD_LGUI},
  }};
  const std::string key = lower(name);
  for (const auto& [n, mod] : kModifiers) {
    if (n == key) return mod;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SDL_Keysym> KeyNames::parse(std::string_view text, std::string& error) {
  SDL_Keysym keysym{};
  // The last "+" that is not the last character separates the key from its modifiers, so "+"
  // alone and "Shift++" still name the plus key.
  std::string_view key = text;
  // Starting at size - 2 skips a final "+": "Shift++" has 7 characters, so the search starts at
  // index 5 and finds the plus there, leaving "+" as the key.
  const std::size_t split = text.size() > 1 ? text.rfind('+', text.size() - 2) : std::string_view::npos;
  if (split != std::string_view::npos) {
    key = text.substr(split + 1);
    std::string_view mods = text.substr(0, split);
    while (!mods.empty()) {
      const std::size_t plus = mods.find('+');
      const std::string_view part = mods.substr(0, plus);
      const std::optional<Uint16> mod = modifier(part);
      if (!mod) {
        error = fmt::format("unknown modifier \"{}\" in \"{}\" (Shift, Ctrl, Alt or Gui)", part, text);
        return std::nullopt;
      }
      keysym.mod = static_cast<Uint16>(keysym.mod | *mod);
      mods = plus == std::string_view::npos ? std::string_view() : mods.substr(plus + 1);
    }
  }
  // Only empty text gets here, since a split is at most size - 2 and so leaves at least one
  // character.
  if (key.empty()) {
    error = "usage: key NAME (an SDL key name such as Escape, Return, Tab, F11 or M)";
    return std::nullopt;
  }
  keysym.sym = SDL_GetKeyFromName(std::string(key).c_str());
  if (keysym.sym == SDLK_UNKNOWN) {
    error = fmt::format("unknown key \"{}\" (SDL key names: Escape, Return, Tab, F11, M, ...)", key);
    return std::nullopt;
  }
  keysym.scancode = SDL_GetScancodeFromName(std::string(key).c_str());
  return keysym;
}

}  // namespace ff::engine::sdl
