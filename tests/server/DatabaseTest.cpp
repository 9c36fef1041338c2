/*
 * Checks the database wrapper on real files in a temporary directory: how it sets up its schema,
 * and that a write is kept whole or not at all.
 */
#include "TestSupport.hpp"
#include "db/Database.hpp"
#include "db/DbError.hpp"

namespace ff::server {
namespace {

TEST(Database, MigratesOnceAndRefusesANewerSchema) {
  test::TempDir dir;
  const std::string path = dir.file("game.db");
  {
    // The block closes this database before the same file is opened again below.
    Database db(path, 2);
    EXPECT_EQ(db.schemaVersion(), 0);
    db.migrate();
    EXPECT_GE(db.schemaVersion(), 1);
    db.migrate();  // a second run changes nothing and does not fail on existing tables
    // user_version is a number SQLite keeps in the file, so the next opening sees a schema newer
    // than it knows.
    db.write([](Connection& c) { c.run("PRAGMA user_version = 999"); });
  }
  Database newer(path, 1);
  EXPECT_THROW(newer.migrate(), DbError);
}

TEST(Database, AFailedWriteChangesNothing) {
  test::TempDir dir;
  Database db(dir.file("game.db"), 2);
  db.migrate();
  EXPECT_THROW(db.write([](Connection& c) {
    c.run("INSERT INTO users (username, password_hash, created_at, updated_at) VALUES ('ann', 'x', 1, 1)");
    // The insert has already succeeded, so the count of 0 below can only come from a rollback; the
    // exception must also reach the caller.
    throw std::runtime_error("refused half-way");
  }),
               std::runtime_error);
  const int users = db.read([](Connection& c) {
    auto s = c.query("SELECT COUNT(*) FROM users");
    return s.step() ? s.int32(0) : -1;
  });
  EXPECT_EQ(users, 0);
  auto journal = db.read([](Connection& c) {
    auto s = c.query("PRAGMA journal_mode");
    return s.step() ? s.text(0) : "";
  });
  EXPECT_EQ(journal, "wal");
}

}  // namespace
}  // namespace ff::server
