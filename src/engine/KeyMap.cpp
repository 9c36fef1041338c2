/*
 * Looks up a key press in one fixed table and gives its command, or nothing when no row fits.
 */
#include "engine/KeyMap.hpp"

#include <array>

namespace ff::engine {
namespace {

struct Entry {
  Key key;
  KeyMods mods;
  KeyCommand command;
};

// No two rows share both key and modifiers, so their order does not matter. Shift+Backspace needs
// its own row because modifiers are compared exactly; Shift+Enter has none and yields no command.
// The array size must grow with a new row.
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

}  // namespace ff::engine
