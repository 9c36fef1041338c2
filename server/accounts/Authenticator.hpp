#pragma once

#include "app/Clock.hpp"
#include "db/Database.hpp"
#include "http/Caller.hpp"

#include <optional>
#include <string_view>

namespace ff::server {

// Finds the player behind an "Authorization: Bearer <token>" header: the token's hash must
// belong to a session that has not expired.
class Authenticator {
 public:
  Authenticator(Database& db, const Clock& clock) : db_(db), clock_(clock) {}

  std::optional<Caller> authenticate(std::string_view authorizationHeader);

 private:
  Database& db_;
  const Clock& clock_;
};

}  // namespace ff::server
