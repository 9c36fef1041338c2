/*
 * Carries one SQLite statement from binding through stepping to reading its columns, and turns
 * failures to bind or step into DbError. Parameters are numbered from 1 but columns from 0, and a
 * column may be read only after step() has returned true.
 */
#include "db/Statement.hpp"

#include "db/DbError.hpp"

#include <sqlite3.h>

#include <fmt/format.h>

namespace ff::server {

namespace {

void check(sqlite3_stmt* stmt, int rc) {
  if (rc != SQLITE_OK) {
    throw DbError(fmt::format("cannot bind a value: {}", sqlite3_errmsg(sqlite3_db_handle(stmt))));
  }
}

}  // namespace

Statement::Statement(sqlite3_stmt* stmt, bool* inUse, bool owned) : stmt_(stmt), inUse_(inUse), owned_(owned) {}

Statement::Statement(Statement&& other) noexcept : stmt_(other.stmt_), inUse_(other.inUse_), owned_(other.owned_) {
  // The source is emptied so that its destructor does nothing; otherwise it would reset or
  // finalize the statement under its new holder.
  other.stmt_ = nullptr;
  other.inUse_ = nullptr;
}

Statement::~Statement() {
  if (stmt_ == nullptr) return;
  if (owned_) {
    sqlite3_finalize(stmt_);
    return;
  }
  // The statement is made ready for reuse before its flag is cleared. The reset ends a query that
  // was not read to its end, and clearing the bindings keeps old values from reaching the next
  // user.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  if (inUse_ != nullptr) *inUse_ = false;
}

Statement& Statement::bind(int index, std::int64_t value) {
  check(stmt_, sqlite3_bind_int64(stmt_, index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  check(stmt_, sqlite3_bind_double(stmt_, index, value));
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before the
  // statement runs.
  check(stmt_, sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::bind(int index, std::nullptr_t) {
  check(stmt_, sqlite3_bind_null(stmt_, index));
  return *this;
}

Statement& Statement::bindBlob(int index, const void* data, int size) {
  check(stmt_, sqlite3_bind_blob(stmt_, index, data, size, SQLITE_TRANSIENT));
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DbError(fmt::format("statement failed: {}", sqlite3_errmsg(sqlite3_db_handle(stmt_))));
}

void Statement::run() {
  while (step()) {
  }
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

int Statement::int32(int column) const { return static_cast<int>(sqlite3_column_int64(stmt_, column)); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const {
  // The text is fetched before its length because this call may convert the value: an integer 42
  // becomes "42", and the byte count is then 2. NULL reads as an empty string.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (data == nullptr) return {};
  return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::int64_t> Statement::optInt64(int column) const {
  // SQLite reads NULL as 0 here, so only the test beforehand tells the two apart.
  if (isNull(column)) return std::nullopt;
  return int64(column);
}

std::optional<int> Statement::optInt32(int column) const {
  if (isNull(column)) return std::nullopt;
  return int32(column);
}

std::optional<double> Statement::optReal(int column) const {
  if (isNull(column)) return std::nullopt;
  return real(column);
}

}  // namespace ff::server
