/*
 * Lends pooled SQLite connections to one piece of work at a time and applies the schema steps a
 * database lacks. A Lease takes a connection and returns it on destruction, so work holding one
 * must not wait for a second: with a pool of one it would block forever.
 */
#include "db/Database.hpp"

#include "db/DbError.hpp"
#include "db/SchemaSql.hpp"

#include <fmt/format.h>

#include <sstream>
#include <utility>

namespace ff::server {

namespace {

struct SchemaStep {
  int version = 0;
  std::string sql;
};

// Splits schema.sql at its "-- version N" lines.
std::vector<SchemaStep> schemaSteps() {
  std::vector<SchemaStep> steps;
  std::istringstream in{std::string(kSchemaSql)};
  std::string line;
  const std::string marker = "-- version ";
  while (std::getline(in, line)) {
    if (line.rfind(marker, 0) == 0) {
      steps.push_back({std::stoi(line.substr(marker.size())), {}});
    } else if (!steps.empty()) {
      // Lines before the first marker belong to no step and are dropped.
      steps.back().sql += line;
      steps.back().sql += '\n';
    }
  }
  return steps;
}

}  // namespace

Database::Database(const std::string& path, int poolSize) : path_(path) {
  if (poolSize < 1) poolSize = 1;
  for (int i = 0; i < poolSize; ++i) pool_.push_back(std::make_unique<Connection>(path));
}

Database::Lease::Lease(Database& db) : db_(db) {
  std::unique_lock lock(db_.poolMutex_);
  db_.poolFree_.wait(lock, [&] { return !db_.pool_.empty(); });
  connection_ = std::move(db_.pool_.back());
  db_.pool_.pop_back();
}

Database::Lease::~Lease() {
  {
    std::lock_guard lock(db_.poolMutex_);
    db_.pool_.push_back(std::move(connection_));
  }
  db_.poolFree_.notify_one();
}

int Database::schemaVersion() {
  Lease lease(*this);
  auto stmt = (*lease).query("PRAGMA user_version");
  return stmt.step() ? stmt.int32(0) : 0;
}

void Database::migrate() {
  const auto steps = schemaSteps();
  // The last step counts as the newest, so the script must list its versions in ascending order.
  const int newest = steps.empty() ? 0 : steps.back().version;
  const int current = schemaVersion();
  if (current > newest) {
    throw DbError(fmt::format(
        "the database {} has schema version {}, newer than this server knows ({}); use a newer server",
        path_, current, newest));
  }
  for (const auto& step : steps) {
    // A database at version 2 with steps 1 to 4 runs only 3 and 4.
    if (step.version <= current) continue;
    write([&](Connection& c) {
      c.execScript(step.sql);
      // Set in the step's own transaction, so a failure undoes both and the next start retries the
      // step.
      c.execScript(fmt::format("PRAGMA user_version = {}", step.version));
    });
  }
}

}  // namespace ff::server
