#pragma once

#include <fmt/format.h>

#include <string_view>

// The client's diagnostic log: one line per message on standard error, written as "LEVEL text".
// The game itself writes debug and error lines; info is for our own start-up lines.
namespace ff::log {

enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

// Messages below this level are dropped. Set once at start-up (from --log-level); default Info.
void setLevel(Level level);
Level level();
bool enabled(Level level);

// Parses "debug", "info", "warn", "error" or "off"; false on anything else.
bool parseLevel(std::string_view text, Level& out);

void write(Level level, std::string_view text);

// Where lines go instead of standard error, for tests that read the log; null restores stderr.
using Sink = void (*)(Level, std::string_view);
void setSink(Sink sink);

inline void debug(std::string_view text) { write(Level::Debug, text); }
inline void info(std::string_view text) { write(Level::Info, text); }
inline void warn(std::string_view text) { write(Level::Warn, text); }
inline void error(std::string_view text) { write(Level::Error, text); }

template <typename... Args>
void debugf(fmt::format_string<Args...> format, Args&&... args) {
  if (enabled(Level::Debug)) write(Level::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void infof(fmt::format_string<Args...> format, Args&&... args) {
  if (enabled(Level::Info)) write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void warnf(fmt::format_string<Args...> format, Args&&... args) {
  if (enabled(Level::Warn)) write(Level::Warn, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void errorf(fmt::format_string<Args...> format, Args&&... args) {
  if (enabled(Level::Error)) write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace ff::log
