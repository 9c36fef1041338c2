/*
 * Filters messages by one process-wide level and hands those that pass to a replacement sink or to
 * standard error. Level and sink are atomics, so they are read and changed without the write lock.
 */
#include "log/Log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace ff::log {
namespace {

std::atomic<Level> gLevel{Level::Info};
std::atomic<Sink> gSink{nullptr};
// Lines may come from the MQTT library's threads too; one lock keeps them whole.
std::mutex gWriteMutex;

const char* label(Level level) {
  switch (level) {
    case Level::Debug: return "DEBUG";
    case Level::Info: return "INFO";
    case Level::Warn: return "WARN";
    case Level::Error: return "ERROR";
    case Level::Off: break;
  }
  return "";
}

}  // namespace

void setLevel(Level level) { gLevel.store(level); }
Level level() { return gLevel.load(); }
// Off needs its own test: as the highest value it would pass the comparison even with the
// threshold at Off.
bool enabled(Level level) { return level != Level::Off && level >= gLevel.load(); }

bool parseLevel(std::string_view text, Level& out) {
  static constexpr std::pair<std::string_view, Level> kNames[] = {
      {"debug", Level::Debug}, {"info", Level::Info}, {"warn", Level::Warn},
      {"error", Level::Error}, {"off", Level::Off}};
  for (const auto& [name, value] : kNames) {
    if (text == name) {
      out = value;
      return true;
    }
  }
  return false;
}

void write(Level level, std::string_view text) {
  if (!enabled(level)) return;
  // One load serves both test and call, so a concurrent setSink(nullptr) cannot clear the pointer
  // in between.
  if (Sink sink = gSink.load()) {
    sink(level, text);
    return;
  }
  std::lock_guard lock(gWriteMutex);
  // A string_view need not end in a zero byte, so the precision bounds the read.
  std::fprintf(stderr, "%s %.*s\n", label(level), static_cast<int>(text.size()), text.data());
}

void setSink(Sink sink) { gSink.store(sink); }

}  // namespace ff::log
