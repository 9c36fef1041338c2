#pragma once

#include <string>
#include <string_view>

// Keeping secrets out of log lines. A member is secret when its name, compared without letter case and
// without '_' or '-', ends in "token" (accessToken, refreshToken, token, access_token) or contains
// "password", "passwd" or "secret", or is "authorization". "tokenId" is not secret.
namespace ff::json {

bool isSecretName(std::string_view memberName);

// The text with the value of every secret member replaced by "***" (a string, a number or a whole
// nested value alike). Works on any text: what is not JSON is copied as it is.
std::string redactSecrets(std::string_view body);

}  // namespace ff::json
