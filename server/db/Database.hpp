#pragma once

#include "db/Connection.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ff::server {

// The game database: a pool of SQLite connections to one WAL file. Every request runs inside
// read() or write(); write() is one transaction, so a request that throws changes nothing.
// Writers are queued here rather than in SQLite, so they never spin on a busy database.
class Database {
 public:
  Database(const std::string& path, int poolSize);

  // Brings the schema up to the newest version; throws DbError for a database newer than this
  // program.
  void migrate();
  int schemaVersion();

  template <class F>
  auto read(F&& work) {
    Lease lease(*this);
    return inTransaction(*lease, "BEGIN", std::forward<F>(work));
  }

  template <class F>
  auto write(F&& work) {
    std::lock_guard writer(writerMutex_);
    Lease lease(*this);
    return inTransaction(*lease, "BEGIN IMMEDIATE", std::forward<F>(work));
  }

  const std::string& path() const { return path_; }

 private:
  class Lease {
   public:
    explicit Lease(Database& db);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection& operator*() { return *connection_; }

   private:
    Database& db_;
    std::unique_ptr<Connection> connection_;
  };

  template <class F>
  static auto inTransaction(Connection& connection, const char* begin, F&& work) {
    connection.execScript(begin);
    try {
      if constexpr (std::is_void_v<decltype(work(connection))>) {
        work(connection);
        connection.execScript("COMMIT");
      } else {
        auto result = work(connection);
        connection.execScript("COMMIT");
        return result;
      }
    } catch (...) {
      try {
        connection.execScript("ROLLBACK");
      } catch (...) {
        // The connection may already have rolled back on its own (for example on a full disk).
      }
      throw;
    }
  }

  std::string path_;
  std::mutex poolMutex_;
  std::condition_variable poolFree_;
  std::vector<std::unique_ptr<Connection>> pool_;
  std::mutex writerMutex_;
};

}  // namespace ff::server
