#pragma once

#include "db/Statement.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace ff::server {

// One SQLite connection with its cache of prepared statements. Used by one thread at a time
// (the pool in Database hands it out).
class Connection {
 public:
  explicit Connection(const std::string& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // A prepared statement for this SQL text, from the cache when it is free.
  Statement prepare(std::string_view sql);

  template <class... Args>
  Statement query(std::string_view sql, const Args&... args) {
    Statement stmt = prepare(sql);
    stmt.bindAll(args...);
    return stmt;
  }
  template <class... Args>
  void run(std::string_view sql, const Args&... args) {
    query(sql, args...).run();
  }
  // Number of rows the last statement changed.
  int changes() const;
  std::int64_t lastInsertId() const;

  // Runs fixed SQL text with several statements (the schema); never used with outside input.
  void execScript(const std::string& sql);

 private:
  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
  };
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Cached>> cache_;
};

}  // namespace ff::server
