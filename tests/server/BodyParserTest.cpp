#include "http/ApiError.hpp"
#include "http/BodyParser.hpp"
#include "http/RequestParams.hpp"

#include <gtest/gtest.h>

namespace ff::server {
namespace {

TEST(BodyParser, ReadsTheClientsParameterMaps) {
  auto result = BodyParser::parse(R"({"id":12,"name":"a \"b\" \u00e9\ud83d\ude00","on":true,"none":null,"big":123456789012345678901234567890,"deep":{"x":[1,{"y":2}]}})");
  ASSERT_EQ(result.error, "");
  EXPECT_EQ(result.members.at("id").text, "12");
  EXPECT_EQ(result.members.at("name").text, "a \"b\" \xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_TRUE(result.members.at("on").boolean);
  EXPECT_EQ(result.members.at("none").kind, BodyValue::Kind::Null);
  EXPECT_EQ(result.members.at("big").text, "123456789012345678901234567890");
  EXPECT_EQ(result.members.at("deep").kind, BodyValue::Kind::Nested);
  EXPECT_TRUE(BodyParser::parse("null").members.empty());
  EXPECT_EQ(BodyParser::parse(" {} ").error, "");
}

TEST(BodyParser, RefusesWhatIsNotOneJsonObject) {
  const std::vector<std::string> bodies{"", "[1]", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\":1} x", "{'a':1}",
                                 "{\"a\":\"\\ud800\"}", "{\"a\":01}", "{\"a\":1,\"a\":2}", "nul",
                                 std::string(100, '[') + std::string(100, ']'), std::string("{\"a\":\"\x01\"}")};
  for (const auto& body : bodies) {
    EXPECT_NE(BodyParser::parse(body).error, "") << body;
  }
}

TEST(RequestParams, TypesAndRangesAreCheckedWithTheParameterNamed) {
  auto body = BodyParser::parse(R"({"n":7,"s":"12","f":1.5,"t":"text","b":true,"neg":-3})").members;
  RequestParams params({{"q", "41"}, {"n", "999"}}, body);
  EXPECT_EQ(params.requireInt("n", 0, 10), 7) << "the body wins over the query";
  EXPECT_EQ(params.requireInt("s", 0, 100), 12) << "decimal text counts as a number";
  EXPECT_EQ(params.requireInt("q", 0, 100), 41);
  EXPECT_EQ(params.requireText("t", 10), "text");
  EXPECT_EQ(params.optionalInt("absent", 0, 1), std::nullopt);

  const auto codeOf = [&](auto call) {
    try {
      call();
    } catch (const ApiError& e) {
      EXPECT_NE(std::string(e.what()).find('"'), std::string::npos) << "the message names the parameter";
      return e.code();
    }
    return 0;
  };
  EXPECT_EQ(codeOf([&] { params.requireInt("f", 0, 10); }), code::kBadRequest);
  EXPECT_EQ(codeOf([&] { params.requireInt("t", 0, 10); }), code::kBadRequest);
  EXPECT_EQ(codeOf([&] { params.requireInt("b", 0, 10); }), code::kBadRequest);
  EXPECT_EQ(codeOf([&] { params.requireInt("neg", 0, 10); }), code::kBadRequest);
  EXPECT_EQ(codeOf([&] { params.requireInt("absent", 0, 10); }), code::kBadRequest);
  EXPECT_EQ(codeOf([&] { params.requireText("n", 10); }), code::kBadRequest);
  EXPECT_EQ(codeOf([&] { params.requireText("t", 3); }), code::kBadRequest);

  EXPECT_EQ(BodyParser::parse(R"({"token":000123})").error.empty(), false) << "leading zeros are not JSON";
  RequestParams token({{"token", "000123456789012345678901234567890"}}, {});
  EXPECT_EQ(token.requireBigInteger("token", 40), "123456789012345678901234567890");
  EXPECT_EQ(codeOf([&] { token.requireBigInteger("token", 10); }), code::kBadRequest);
}

}  // namespace
}  // namespace ff::server
