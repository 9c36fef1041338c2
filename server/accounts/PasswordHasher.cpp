/*
 * Hashes and checks passwords through libsodium. Each hash or check, the dummy one included, holds
 * one of four slots until its scope ends, so a fifth thread waits.
 */
#include "accounts/PasswordHasher.hpp"

#include <sodium.h>

#include <stdexcept>

namespace ff::server {

namespace {

struct Limits {
  unsigned long long ops;
  std::size_t mem;
};

Limits limitsFor(PasswordHasher::Cost cost) {
  switch (cost) {
    case PasswordHasher::Cost::Moderate:
      return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
    case PasswordHasher::Cost::Interactive:
      return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
    case PasswordHasher::Cost::Min:
      return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
  }
  // Reached only by a value outside the enum, which then gets the costliest of the three settings.
  return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

// Holds one of the hashing slots for the length of a scope.
class Slot {
 public:
  explicit Slot(std::counting_semaphore<64>& slots) : slots_(slots) { slots_.acquire(); }
  ~Slot() { slots_.release(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  std::counting_semaphore<64>& slots_;
};

}  // namespace

PasswordHasher::PasswordHasher(Cost cost) : cost_(cost) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  // Needs sodium_init() first. Made at the same cost as hashes from hash(), so checking against it
  // takes comparable work.
  dummy_ = hash("farmfight: no such user");
}

std::string PasswordHasher::hash(std::string_view password) {
  const Limits limits = limitsFor(cost_);
  char out[crypto_pwhash_STRBYTES];
  Slot slot(slots_);
  // The text written to out carries the algorithm, salt and limits and ends in a NUL. That is why
  // verify() takes no cost, and hashes made under another setting still verify.
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), limits.ops, limits.mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("not enough memory to hash a password");
  }
  return out;
}

bool PasswordHasher::verify(const std::string& stored, std::string_view password) {
  Slot slot(slots_);
  return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verifyNothing(std::string_view password) { (void)verify(dummy_, password); }

bool PasswordHasher::parseCost(std::string_view text, Cost& out) {
  if (text == "moderate") {
    out = Cost::Moderate;
  } else if (text == "interactive") {
    out = Cost::Interactive;
  } else if (text == "min") {
    out = Cost::Min;
  } else {
    // An unknown word leaves out as it was.
    return false;
  }
  return true;
}

}  // namespace ff::server
