/*
 * Opens one SQLite handle and reuses compiled statements by their SQL text. prepare() lends out
 * the cached statement together with its busy flag, which the returned Statement clears when it is
 * destroyed, so the next call with the same text can take it. Every Statement must therefore be
 * gone before its Connection is.
 */
#include "db/Connection.hpp"

#include "db/DbError.hpp"

#include <sqlite3.h>

#include <fmt/format.h>

namespace ff::server {

Connection::Connection(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open can still leave a handle. It is closed here, after its message is copied,
    // because the destructor does not run when a constructor throws.
    sqlite3_close(db_);
    db_ = nullptr;
    throw DbError(fmt::format("cannot open the database {}: {}", path, message));
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 10000);
  execScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

Connection::~Connection() {
  // Statements go first: sqlite3_close refuses a handle that still has unfinalized ones.
  for (auto& [sql, cached] : cache_) sqlite3_finalize(cached->stmt);
  sqlite3_close(db_);
}

Statement Connection::prepare(std::string_view sql) {
  auto found = cache_.find(std::string(sql));
  if (found != cache_.end() && !found->second->inUse) {
    found->second->inUse = true;
    return Statement(found->second->stmt, &found->second->inUse, false);
  }
  sqlite3_stmt* stmt = nullptr;
  const bool cacheIt = found == cache_.end();
  const unsigned flags = cacheIt ? SQLITE_PREPARE_PERSISTENT : 0;
  if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), flags, &stmt, nullptr) != SQLITE_OK) {
    throw DbError(fmt::format("cannot prepare a statement: {}", sqlite3_errmsg(db_)));
  }
  if (!cacheIt) {
    // The cached copy is busy (a nested use of the same query): use a one-off statement.
    return Statement(stmt, nullptr, true);
  }
  auto cached = std::make_unique<Cached>();
  cached->stmt = stmt;
  cached->inUse = true;
  // The flag lives in its own heap object, so this pointer stays valid however the map grows.
  bool* inUse = &cached->inUse;
  cache_.emplace(std::string(sql), std::move(cached));
  return Statement(stmt, inUse, false);
}

int Connection::changes() const { return sqlite3_changes(db_); }

std::int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

void Connection::execScript(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw DbError(fmt::format("SQL failed: {}", message));
  }
}

}  // namespace ff::server
