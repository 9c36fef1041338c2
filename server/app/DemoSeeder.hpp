#pragma once

#include "accounts/PasswordHasher.hpp"
#include "app/Clock.hpp"
#include "db/Database.hpp"
#include "rules/RandomSource.hpp"

#include <string>

namespace ff::server {

// The demo account "demo": two warriors (one the default), eight plots in mixed states, items of
// every shop group, keys, egg fragments, two friends and one pending request. Made once; later
// runs only set the password, so progress made in the demo survives restarts.
class DemoSeeder {
 public:
  static constexpr const char* kUsername = "demo";

  DemoSeeder(Database& db, PasswordHasher& hasher, const Clock& clock, RandomSource& random)
      : db_(db), hasher_(hasher), clock_(clock), random_(random) {}

  // Returns true when the account was created now, false when it existed and only got the password.
  bool seed(const std::string& password);

 private:
  Database& db_;
  PasswordHasher& hasher_;
  const Clock& clock_;
  RandomSource& random_;
};

}  // namespace ff::server
