/*
 * Turns an Authorization header into the caller behind it. The token's shape is checked before it
 * is hashed or looked up, so a malformed header costs no database work.
 */
#include "accounts/Authenticator.hpp"

#include "accounts/Tokens.hpp"

namespace ff::server {

namespace {

// Capital digits are refused too: Tokens::generate() writes lower case only.
bool looksLikeToken(std::string_view token) {
  if (token.size() != 64) return false;
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::optional<Caller> Authenticator::authenticate(std::string_view header) {
  constexpr std::string_view kScheme = "Bearer ";
  if (header.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  const std::string_view token = header.substr(kScheme.size());
  if (!looksLikeToken(token)) return std::nullopt;
  const auto hash = Tokens::hash(token);
  return db_.read([&](Connection& c) -> std::optional<Caller> {
    auto row = c.prepare(
        "SELECT s.id, u.id, u.username FROM sessions s JOIN users u ON u.id = s.user_id "
        "WHERE s.access_hash = ?1 AND s.expires_at > ?2");
    // The comparison is strict, so a session whose expires_at equals the current time has already
    // ended.
    row.bindBlob(1, hash.data(), static_cast<int>(hash.size())).bind(2, clock_.now());
    if (!row.step()) return std::nullopt;
    return Caller{row.int64(1), row.text(2), row.int64(0)};
  });
}

}  // namespace ff::server
