/*
 * Makes the random secrets and the hash that sessions are stored and looked up by.
 */
#include "accounts/Tokens.hpp"

#include <sodium.h>

namespace ff::server {

std::string Tokens::generate() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // 32 bytes give 64 digits, plus one place for the NUL.
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  sodium_memzero(bytes, sizeof bytes);
  return hex;
}

Tokens::Hash Tokens::hash(std::string_view token) {
  Hash out{};
  // Without a key or salt, equal tokens hash equally, so a session can be found by its hash.
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  return out;
}

std::string Tokens::randomPassword(std::size_t length) {
  static constexpr char kAlphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) out += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
  return out;
}

}  // namespace ff::server
