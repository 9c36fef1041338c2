/*
 * Gives each transport error its user-facing text. Constructing an exception calls translate,
 * which locks the shared table, loads the JSON file if that has not been tried yet, and looks the
 * code up. useMessageTable resets the table under the same lock, so the next lookup reads the new
 * file, while exceptions already made keep their text.
 */
#include "net/HttpTransportExcepton.hpp"

#include "log/Log.hpp"

#include <simdjson.h>

#include <map>
#include <mutex>

namespace ff {
namespace {

#ifndef FF_ASSETS_DIR
#define FF_ASSETS_DIR "assets"
#endif

// The table is process-wide and loaded once; transport errors are made on the main thread, but
// the lock keeps a first use from any other thread safe too.
struct MessageTable {
  // Guards the fields below; loadLocked expects the caller to hold it already.
  std::mutex mutex;
  std::filesystem::path file = std::filesystem::path(FF_ASSETS_DIR) / "JsonFiles" / "HttpTransportMessages.json";
  bool loaded = false;
  std::map<std::string, std::string, std::less<>> messages;

  static MessageTable& instance() {
    static MessageTable table;
    return table;
  }

  void loadLocked() {
    if (loaded) return;
    // Set before the file is read, so a missing or malformed file is tried and logged once and not
    // again for each error.
    loaded = true;
    simdjson::dom::parser parser;
    simdjson::padded_string text;
    if (simdjson::padded_string::load(file.string()).get(text) != simdjson::SUCCESS) {
      log::errorf("HttpTransport: message table {} not found; every error reads as unknown", file.string());
      return;
    }
    simdjson::dom::object object;
    if (parser.parse(text).get_object().get(object) != simdjson::SUCCESS) {
      log::errorf("HttpTransport: message table {} is not a JSON object", file.string());
      return;
    }
    // Values that are not strings are skipped. Both texts are copied because the parser that owns
    // them ends with this function.
    for (auto [key, value] : object) {
      std::string_view message;
      if (value.get_string().get(message) == simdjson::SUCCESS) {
        messages.emplace(std::string(key), std::string(message));
      }
    }
  }
};

}  // namespace

HttpTransportExcepton::HttpTransportExcepton(int code, const std::string& baseMessage)
    : HttpTransportExcepton(code, baseMessage, nullptr) {}

HttpTransportExcepton::HttpTransportExcepton(int code, const std::string& baseMessage,
                                             std::exception_ptr inner)
    : std::runtime_error(baseMessage), Code(code), Message(translate(code)), inner_(std::move(inner)) {}

void HttpTransportExcepton::useMessageTable(std::filesystem::path file) {
  MessageTable& table = MessageTable::instance();
  std::lock_guard lock(table.mutex);
  table.file = std::move(file);
  table.loaded = false;
  table.messages.clear();
}

std::string HttpTransportExcepton::translate(int code) {
  MessageTable& table = MessageTable::instance();
  std::lock_guard lock(table.mutex);
  table.loadLocked();
  // Keys match as plain decimal text: code 1000 finds "1000" but not "01000".
  auto it = table.messages.find(std::to_string(code));
  return it != table.messages.end() ? it->second : "Unknow error";
}

}  // namespace ff
