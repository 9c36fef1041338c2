#pragma once

#include <semaphore>
#include <string>
#include <string_view>

namespace ff::server {

// Argon2id password hashes (libsodium). The cost is a setting: moderate for real use, interactive
// or min to keep tests fast. Hashing takes a lot of memory, so only a few run at the same time.
class PasswordHasher {
 public:
  enum class Cost { Moderate, Interactive, Min };

  explicit PasswordHasher(Cost cost);

  std::string hash(std::string_view password);
  bool verify(const std::string& stored, std::string_view password);
  // Spends the same effort as verify() for a user that does not exist, so that the answer time
  // does not tell which user names are taken.
  void verifyNothing(std::string_view password);

  static bool parseCost(std::string_view text, Cost& out);

 private:
  Cost cost_;
  std::counting_semaphore<64> slots_{4};
  std::string dummy_;
};

}  // namespace ff::server
