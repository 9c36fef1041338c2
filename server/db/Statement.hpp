#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace ff::server {

// One prepared statement in use. Values are only ever bound, never spliced into the SQL text.
// The statement belongs to its connection's cache; this handle resets it when it goes away.
class Statement {
 public:
  Statement(sqlite3_stmt* stmt, bool* inUse, bool owned);
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  ~Statement();

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, std::nullptr_t);
  Statement& bindBlob(int index, const void* data, int size);
  template <class T>
  Statement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, nullptr);
  }

  template <class... Args>
  Statement& bindAll(const Args&... args) {
    int index = 0;
    (bind(++index, args), ...);
    return *this;
  }

  // Advances to the next row; false when there are no more. Throws DbError on failure.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  int columnCount() const;
  bool isNull(int column) const;
  std::int64_t int64(int column) const;
  int int32(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  std::optional<std::int64_t> optInt64(int column) const;
  std::optional<int> optInt32(int column) const;
  std::optional<double> optReal(int column) const;

 private:
  sqlite3_stmt* stmt_;
  bool* inUse_;
  bool owned_;
};

}  // namespace ff::server
