/*
 * Pins down how secrets are masked in JSON text. redactSecrets works on the text itself: a secret
 * member's value becomes "***", while spacing, key spelling and all other members come out
 * unchanged, even when the input is cut short or is not JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/Redact.hpp"

namespace ff::json {
namespace {

TEST(JsonRedact, ReplacesSecretValuesWhateverTheirShape) {
  struct Case {
    std::string in;
    std::string out;
  };
  // An object value is skipped as a whole: the "}" inside the string in [1,"}"] must not end it,
  // or "id":2 would be lost. A cut-off string is masked and closed.
  const Case cases[] = {
      {R"({"accessToken":"abc","refreshToken":"def"})", R"({"accessToken":"***","refreshToken":"***"})"},
      {R"({"data":{"ACCESSTOKEN" : "a\"b", "name":"ann"}})", R"({"data":{"ACCESSTOKEN" : "***", "name":"ann"}})"},
      {R"({"password":{"x":[1,"}"]},"id":2})", R"({"password":"***","id":2})"},
      {R"({"Password":12345,"token":null})", R"({"Password":"***","token":"***"})"},
      {R"({"user_password":"p","access_token":"t","Authorization":"Bearer x"})",
       R"({"user_password":"***","access_token":"***","Authorization":"***"})"},
      {R"({"tokenId":123,"message":"password reset"})", R"({"tokenId":123,"message":"password reset"})"},
      {R"({"p\u0061ssword":"x"})", R"({"p\u0061ssword":"***"})"},
      {R"([{"token":"a"},{"token":"b"}])", R"([{"token":"***"},{"token":"***"}])"},
      {"not json at all", "not json at all"},
      {R"({"token":"unterminated)", R"({"token":"***")"},
      {R"({"token":)", R"({"token":)"},
  };
  for (const auto& c : cases) EXPECT_EQ(redactSecrets(c.in), c.out) << c.in;
}

TEST(JsonRedact, SecretNames) {
  for (const char* name : {"accessToken", "refreshToken", "token", "TOKEN", "password", "newPassword", "client_secret",
                           "authorization", "idToken", "passwd"}) {
    EXPECT_TRUE(isSecretName(name)) << name;
  }
  // tokenId and tokens contain a secret word, so a plain substring match would fail here.
  for (const char* name : {"tokenId", "username", "email", "id", "tokens"}) {
    EXPECT_FALSE(isSecretName(name)) << name;
  }
}

}  // namespace
}  // namespace ff::json
