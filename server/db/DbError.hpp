#pragma once

#include <stdexcept>
#include <string>

namespace ff::server {

// A failure of SQLite itself (disk, corruption, a broken statement). Requests that meet one answer
// with an internal error and their transaction is rolled back.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace ff::server
