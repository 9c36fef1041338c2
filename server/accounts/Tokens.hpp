#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ff::server {

// Access and refresh tokens: 256 random bits written as 64 hex digits. The database keeps only
// their BLAKE2b hash, so a copy of the database cannot sign anybody in.
class Tokens {
 public:
  using Hash = std::array<unsigned char, 32>;

  static std::string generate();
  static Hash hash(std::string_view token);
  // A random text for passwords that nobody is meant to type (the demo's companions).
  static std::string randomPassword(std::size_t length);
};

}  // namespace ff::server
