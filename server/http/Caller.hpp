#pragma once

#include <cstdint>
#include <string>

namespace ff::server {

// The signed-in player a request acts for, found from its bearer token.
struct Caller {
  std::int64_t userId = 0;
  std::string username;
  std::int64_t sessionId = 0;
};

}  // namespace ff::server
