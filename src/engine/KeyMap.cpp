#include "engine/KeyMap.hpp"

#include <array>

namespace ff::engine {
namespace {

struct Entry {
  Key key;
  KeyMods mods;
  KeyCommand command;
};

constexpr std::array<Entry, 10> kTable = {{
    {Key::F11, KeyMods::None, KeyCommand::ToggleFullscreen},
    {Key::Enter, KeyMods::Alt, KeyCommand::ToggleFullscreen},
    {Key::F12, KeyMods::None, KeyCommand::SaveScreenshot},
    {Key::M, KeyMods::None, KeyCommand::ToggleMute},
    {Key::Tab, KeyMods::None, KeyCommand::FocusNext},
    {Key::Tab, KeyMods::Shift, KeyCommand::FocusPrevious},
    {Key::Enter, KeyMods::None, KeyCommand::Submit},
    {Key::Escape, KeyMods::None, KeyCommand::Back},
    {Key::Backspace, KeyMods::None, KeyCommand::Erase},
    {Key::Backspace, KeyMods::Shift, KeyCommand::Erase},
}};

}  // namespace

std::optional<KeyCommand> KeyMap::commandFor(const KeyPress& press) {
  for (const Entry& entry : kTable) {
    if (entry.key == press.key && entry.mods == press.mods) return entry.command;
  }
  return std::nullopt;
}

std::string_view KeyMap::name(KeyCommand command) {
  switch (command) {
    case KeyCommand::ToggleFullscreen: return "toggle fullscreen";
    case KeyCommand::SaveScreenshot: return "save screenshot";
    case KeyCommand::ToggleMute: return "toggle mute";
    case KeyCommand::FocusNext: return "focus next";
    case KeyCommand::FocusPrevious: return "focus previous";
    case KeyCommand::Submit: return "submit";
    case KeyCommand::Back: return "back";
    case KeyCommand::Erase: return "erase";
  }
  return "?";
}

}  // namespace ff::engine
