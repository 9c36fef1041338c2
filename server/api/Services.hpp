#pragma once

#include "accounts/PasswordHasher.hpp"
#include "app/Clock.hpp"
#include "db/Database.hpp"
#include "push/PushChannel.hpp"
#include "rules/RandomSource.hpp"

#include <cstdint>

namespace ff::server {

// What every API group works with; owned by the server, shared by reference.
struct Services {
  Database& db;
  const Clock& clock;
  RandomSource& random;
  PushChannel& push;
  PasswordHasher& hasher;
  std::int64_t tokenLifetimeSeconds;
};

}  // namespace ff::server
