/*
 * Tests the two steps that turn a request body into checked values, without a server. BodyParser
 * reads the text into a map of members, or gives an error and no members. RequestParams then takes
 * that map together with the query's values and judges type and range when a value is asked for.
 * Numbers therefore stay text between the two steps, and a number can be valid JSON yet still be
 * refused as a parameter.
 */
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
  // A null member stays in the map with its own kind, so it can be told from one that was not
  // sent.
  EXPECT_EQ(result.members.at("none").kind, BodyValue::Kind::Null);
  EXPECT_EQ(result.members.at("big").text, "123456789012345678901234567890");
  EXPECT_EQ(result.members.at("deep").kind, BodyValue::Kind::Nested);
  // A body that is just null counts as an empty set of parameters, not as a value of the wrong
  // type.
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

// simdjson checks the whole text up front, so some bodies that a member-by-member reader would let
// through are refused, and the limits sit where simdjson and the codec's checks put them.
TEST(BodyParser, ChecksTheWholeTextAsSimdjsonDoes) {
  // Nesting is counted below the outer object: 64 arrays inside it pass and 65 do not.
  const std::string deep64 = std::string(64, '[') + "1" + std::string(64, ']');
  const std::string deep65 = std::string(65, '[') + "1" + std::string(65, ']');
  struct Case {
    std::string body;
    bool accepted;
    std::string errorHas;  // for a refused body: a part of the message
  };
  const std::vector<Case> cases{
      // Bytes that are not UTF-8 are refused anywhere, also inside a string nobody reads.
      {"{\"a\":\"\xC0\xAF\"}", false, "UTF-8"},          // overlong "/"
      {"{\"a\":\"\xED\xA0\x80\"}", false, "UTF-8"},      // a surrogate written as bytes
      {"{\"a\":\"\xF4\x90\x80\x80\"}", false, "UTF-8"},  // past U+10FFFF
      {"{\"n\":{\"x\":\"\xFF\"}}", false, "UTF-8"},
      {"{\"a\":\"\\udc00\"}", false, "lone surrogate"},
      // Nested values are checked to their end, commas and colons included.
      {R"({"a":[1 2]})", false, "a[1]"},
      {R"({"a":{"x" 1}})", false, "at byte 5"},
      {R"({"deep":{"x":[1,tru]}})", false, "deep.x[1]"},
      {"{\"d\":" + deep64 + "}", true, ""},
      {"{\"d\":" + deep65 + "}", false, "nested too deeply"},
      {"{\"d\":" + std::string(5000, '[') + std::string(5000, ']') + "}", false, "nested too deeply"},
      // Duplicates are found after unescaping the names.
      {R"({"ab":1,"\u0061b":2})", false, "the member \"ab\" appears twice"},
      {R"({"a":1} x)", false, "after the end"},
      {R"({"a":1}})", false, "after the end"},
      // Numbers keep their text however large; the parameter readers judge their range.
      {R"({"huge":1e999,"tiny":-0.5e-3,"big":-123456789012345678901234567890})", true, ""},
  };
  for (const auto& c : cases) {
    const auto result = BodyParser::parse(c.body);
    if (c.accepted) {
      EXPECT_EQ(result.error, "") << c.body.substr(0, 80);
    } else {
      // A refused body must leave no members behind, not even those read before the error, or a
      // caller could act on half a request.
      EXPECT_TRUE(result.members.empty());
      // rfind with position 0 can match only at the start, so this tests the prefix.
      EXPECT_EQ(result.error.rfind("The request body is not valid JSON", 0), 0u) << result.error;
      EXPECT_NE(result.error.find(c.errorHas), std::string::npos) << c.body.substr(0, 80) << " -> " << result.error;
    }
  }

  const auto numbers = BodyParser::parse(R"({"huge":1e999,"tiny":-0.5e-3,"big":-123456789012345678901234567890})");
  EXPECT_EQ(numbers.members.at("huge").text, "1e999");
  EXPECT_EQ(numbers.members.at("tiny").text, "-0.5e-3");
  EXPECT_EQ(numbers.members.at("big").text, "-123456789012345678901234567890");
  RequestParams params({}, numbers.members);
  // Both numbers parsed without error above; the range is judged only here, and failing it throws.
  EXPECT_THROW(params.requireInt("huge", 0, 100), ApiError);
  EXPECT_THROW(params.requireInt("big", -100, 100), ApiError);
  EXPECT_EQ(BodyParser::parse("{\"name\":\"Zo\xC3\xAB \xF0\x9F\x8C\xBD\"}").members.at("name").text,
            "Zo\xC3\xAB \xF0\x9F\x8C\xBD");
}

TEST(RequestParams, TypesAndRangesAreCheckedWithTheParameterNamed) {
  auto body = BodyParser::parse(R"({"n":7,"s":"12","f":1.5,"t":"text","b":true,"neg":-3})").members;
  // The name n is given twice, as 7 in the body and 999 in the query. Reading it within 0 to 10
  // succeeds only if the body's value is taken.
  RequestParams params({{"q", "41"}, {"n", "999"}}, body);
  EXPECT_EQ(params.requireInt("n", 0, 10), 7) << "the body wins over the query";
  EXPECT_EQ(params.requireInt("s", 0, 100), 12) << "decimal text counts as a number";
  EXPECT_EQ(params.requireInt("q", 0, 100), 41);
  EXPECT_EQ(params.requireText("t", 10), "text");
  EXPECT_EQ(params.optionalInt("absent", 0, 1), std::nullopt);

  // Runs a call and returns the code of the ApiError it throws. A call that throws nothing returns
  // 0, which fails the comparison with kBadRequest.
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
  // The leniency goes one way: the text "12" is read as a number, but the number 7 is not accepted
  // as text.
  EXPECT_EQ(codeOf([&] { params.requireText("n", 10); }), code::kBadRequest);
  EXPECT_EQ(codeOf([&] { params.requireText("t", 3); }), code::kBadRequest);

  EXPECT_EQ(BodyParser::parse(R"({"token":000123})").error.empty(), false) << "leading zeros are not JSON";
  RequestParams token({{"token", "000123456789012345678901234567890"}}, {});
  // Query values are not JSON, so leading zeros are allowed there and are dropped from the result.
  // The 30 digits left fit a limit of 40 but not one of 10.
  EXPECT_EQ(token.requireBigInteger("token", 40), "123456789012345678901234567890");
  EXPECT_EQ(codeOf([&] { token.requireBigInteger("token", 10); }), code::kBadRequest);
}

}  // namespace
}  // namespace ff::server
