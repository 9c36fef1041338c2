/*
 * Decodes small JSON texts into local records, encodes records back and compares values, error
 * messages and output text exactly. Each record lists its members once in a fields template, which
 * the codec visits for both directions, so a member's key and place are set there. Most tests go
 * through decodeMember, which wraps one member in braces and leaves the rest of Sample at its
 * initializers. Others decode whole texts, response envelopes or long lists of shared rows, and
 * some compare plain numbers with what simdjson reads from the same text.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include <optional>
#include <string>
#include <vector>

#include "models/HttpTransportResponse.hpp"
#include "json/Codec.hpp"

namespace ff::json {
namespace {

// A record with one field of each kind the codec supports.
enum class Color { Red = 0, Green = 1 };
// Accepts the exact names only and leaves out untouched when it returns false; a text such as
// "Blue" then ends in a DecodeError. Numbers need no name here: 1 decodes to Green.
bool fromText(std::string_view text, Color& out) {
  if (text == "Red") out = Color::Red;
  else if (text == "Green") out = Color::Green;
  else return false;
  return true;
}

// count and name start at values other than zero and empty, so a test can tell a member that was
// left alone from one that was set to nothing.
struct Sample {
  int count = 7;
  std::int64_t big = 0;
  float price = 0;
  double ratio = 0;
  bool flag = false;
  std::string name = "default";
  std::optional<int> maybe;
  std::optional<float> maybeFloat;
  DateTime at;
  RawJson any;
  BigInteger token;
  Color color = Color::Red;

  // Encoding writes the members in this order, so moving a line changes the text expected in
  // EncodeWritesEveryFieldAndReadsBack. Decoding accepts them in any order.
  template <class V>
  void fields(V& v) {
    v("count", count);
    v("big", big);
    v("price", price);
    v("ratio", ratio);
    v("flag", flag);
    v("name", name);
    v("maybe", maybe);
    v("maybeFloat", maybeFloat);
    v("at", at);
    v("any", any);
    v("token", token);
    v("color", color);
  }
};

struct Row {
  int price = 0;
  template <class V>
  void fields(V& v) {
    v("price", price);
  }
};
// The list is itself held by reference, so a page without one encodes as null, while an empty
// vector encodes as [].
struct Page {
  Ref<std::vector<Ref<Row>>> list;
  template <class V>
  void fields(V& v) {
    v("list", list);
  }
};

// Turns "count": 12 into {"count": 12} and decodes that, so every other field shows its
// initializer.
Sample decodeMember(const std::string& member) { return decode<Sample>("{" + member + "}"); }

TEST(JsonCodec, IntAcceptsIntegersIntegralFloatsAndNumericText) {
  struct Case {
    const char* json;
    int expected;
  };
  // Both ends of the 32-bit range are accepted, numeric text may carry blanks or an exponent
  // ("1e2" is 100), and null leaves count at its initial 7.
  const Case cases[] = {
      {R"("count": 12)", 12},          {R"("count": 12.0)", 12},      {R"("count": "12")", 12},
      {R"("count": " -3 ")", -3},      {R"("count": "1e2")", 100},    {R"("count": -2147483648)", -2147483648},
      {R"("count": 2147483647)", 2147483647}, {R"("count": null)", 7}, {R"("COUNT": 5)", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeMember(c.json).count, c.expected) << c.json;
}

TEST(JsonCodec, MismatchesThrowWithThePathAndWhatWasFound) {
  struct Case {
    std::string json;
    std::string message;
  };
  // Messages are compared whole. 2147483648 is one past the largest 32-bit integer, and 1e39 is
  // past the largest float, about 3.4e38. The optional maybe reports the same expectation as a
  // plain int.
  const Case cases[] = {
      {R"({"count": 12.5})", "count: expected a 32-bit integer, found 12.5"},
      {R"({"count": "abc"})", R"(count: expected a 32-bit integer, found "abc")"},
      {R"({"count": true})", "count: expected a 32-bit integer, found true"},
      {R"({"count": 2147483648})", "count: expected a 32-bit integer, found 2147483648"},
      {R"({"count": 1e30})", "count: expected a 32-bit integer, found 1e30"},
      {R"({"count": {"a": 1}})", "count: expected a 32-bit integer, found an object"},
      {R"({"price": "cheap"})", R"(price: expected a number, found "cheap")"},
      {R"({"price": 1e39})", "price: expected a 32-bit float, found 1e+39"},
      {R"({"flag": "maybe"})", R"(flag: expected a bool, found "maybe")"},
      {R"({"name": [1]})", "name: expected a string, found an array"},
      {R"({"token": 1.5})", "token: expected an integer, found 1.5"},
      {R"({"color": "Blue"})", R"(color: expected a member of the enumeration, found "Blue")"},
      {R"({"maybe": "x"})", R"(maybe: expected a 32-bit integer, found "x")"},
  };
  for (const auto& c : cases) {
    try {
      decode<Sample>(c.json);
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const DecodeError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(JsonCodec, ErrorPathNamesNestedMembersAndIndexes) {
  try {
    // The empty row and the null row are both accepted but still count, so the bad price sits at
    // index 3.
    decode<HttpTransportResponse<Page>>(R"({"success":1,"data":{"list":[{"price":1},{},null,{"price":"x"}]}})");
    FAIL();
  } catch (const DecodeError& e) {
    EXPECT_EQ(e.path(), "data.list[3].price");
    EXPECT_EQ(std::string(e.what()), R"(data.list[3].price: expected a 32-bit integer, found "x")");
  }
}

TEST(JsonCodec, OtherScalarsAreLenient) {
  EXPECT_EQ(decodeMember(R"("name": 12)").name, "12");
  // A number read into a string keeps its source text, so the trailing zero survives.
  EXPECT_EQ(decodeMember(R"("name": 1.50)").name, "1.50");
  EXPECT_EQ(decodeMember(R"("name": true)").name, "true");
  // Null clears a string, where it leaves an int at its initializer: the result is empty and not
  // "default".
  EXPECT_EQ(decodeMember(R"("name": null)").name, "");
  EXPECT_EQ(decodeMember(R"("name": "a\"b\u00e9")").name, "a\"b\xC3\xA9");
  EXPECT_FLOAT_EQ(decodeMember(R"("price": "2.5")").price, 2.5f);
  EXPECT_FLOAT_EQ(decodeMember(R"("price": 3)").price, 3.0f);
  EXPECT_DOUBLE_EQ(decodeMember(R"("ratio": "0.125")").ratio, 0.125);
  // This is 2^53 + 1, which a double cannot hold; reading it by way of a double would give
  // 9007199254740992.
  EXPECT_EQ(decodeMember(R"("big": 9007199254740993)").big, 9007199254740993);
  EXPECT_TRUE(decodeMember(R"("flag": 1)").flag);
  EXPECT_TRUE(decodeMember(R"("flag": "TRUE")").flag);
  EXPECT_FALSE(decodeMember(R"("flag": "0")").flag);
  EXPECT_EQ(decodeMember(R"("color": "Green")").color, Color::Green);
  EXPECT_EQ(decodeMember(R"("color": 1)").color, Color::Green);
}

TEST(JsonCodec, NullableKeepsNullApartFromZero) {
  EXPECT_EQ(decodeMember(R"("maybe": null)").maybe, std::nullopt);
  EXPECT_EQ(decodeMember(R"("other": 1)").maybe, std::nullopt);
  // Empty text counts as no value for a nullable number, just like null or a missing member.
  EXPECT_EQ(decodeMember(R"("maybe": "")").maybe, std::nullopt);
  EXPECT_EQ(decodeMember(R"("maybe": 0)").maybe, std::optional<int>(0));
  EXPECT_EQ(decodeMember(R"("maybeFloat": null)").maybeFloat, std::nullopt);
  EXPECT_EQ(decodeMember(R"("maybeFloat": 0)").maybeFloat, std::optional<float>(0.0f));
  EXPECT_EQ(encode(decodeMember(R"("maybe": null)")).find(R"("maybe":null)") != std::string::npos, true);
}

TEST(JsonCodec, DateTimeTakesIsoAndKeepsAnyOtherText) {
  Sample iso = decodeMember(R"("at": "2024-05-01T08:30:00.250Z")");
  ASSERT_TRUE(iso.at.isIso());
  EXPECT_EQ(iso.at.text(), "2024-05-01T08:30:00.250Z");
  Sample text = decodeMember(R"("at": "next tuesday")");
  EXPECT_FALSE(text.at.isIso());
  EXPECT_EQ(text.at.text(), "next tuesday");
  // Values that are not strings are kept as their JSON text, inner blanks included, as the object
  // in the next check shows.
  EXPECT_EQ(decodeMember(R"("at": 1714552200)").at.text(), "1714552200");
  EXPECT_EQ(decodeMember(R"("at": {"d": 1})").at.text(), R"({"d": 1})");
  EXPECT_TRUE(decodeMember(R"("at": null)").at.empty());
}

TEST(JsonCodec, RawJsonKeepsTheValueText) {
  // Blanks inside the value stay, while the one between the value and the closing brace is not
  // part of it.
  EXPECT_EQ(decodeMember(R"("any": {"a": [1, "x", null]} )").any.json, R"({"a": [1, "x", null]})");
  EXPECT_EQ(decodeMember(R"("any": null)").any.json, "null");
  EXPECT_EQ(decodeMember(R"("any": "t")").any.json, R"("t")");
  EXPECT_EQ(decodeMember(R"("any": 123456789012345678901234567890)").any.json, "123456789012345678901234567890");
  // The text is kept as it stands but must still be valid JSON, so the trailing comma throws.
  EXPECT_THROW(decodeMember(R"("any": {"a": [1, 2,]})"), DecodeError);
}

TEST(JsonCodec, BigIntegerOfThirtyDigitsRoundTrips) {
  const std::string digits = "123456789012345678901234567890";
  Sample fromNumber = decodeMember(R"("token": )" + digits);
  EXPECT_EQ(fromNumber.token.toString(), digits);
  // The raw literal ends right after the minus sign, so this decodes a quoted negative number,
  // where the one above is a bare number.
  Sample fromText = decodeMember(R"("token": "-)" + digits + "\"");
  EXPECT_EQ(fromText.token.toString(), "-" + digits);
  std::string json = encode(fromNumber);
  EXPECT_NE(json.find(R"("token":)" + digits), std::string::npos);
  EXPECT_EQ(decode<Sample>(json).token, fromNumber.token);
}

TEST(JsonCodec, UnknownMembersAreSkippedButMustBeJson) {
  Sample s = decode<Sample>(R"({"x": {"y": [1, {"z": null}], "w": "\u0041"}, "count": 3, "t": [true, false, -0.5e3]})");
  EXPECT_EQ(s.count, 3);
  // Faults inside a skipped member count, and so does anything after the closing brace: the last
  // entry holds a complete record followed by a stray bracket.
  const char* bad[] = {
      R"({"x": [1, 2,], "count": 3})", R"({"x": tru, "count": 3})", R"({"x": 01, "count": 3})",
      R"({"x": "\q", "count": 3})",    R"({"count": 3)",            R"({"count": 3} {})",
      "",                              "not json",                  R"({"count": 3}])",
  };
  for (const char* json : bad) EXPECT_THROW(decode<Sample>(json), DecodeError) << json;
}

TEST(JsonCodec, MemberNamesMatchWithoutLetterCaseAndEscapes) {
  EXPECT_EQ(decode<Sample>(R"({"CoUnT": 4})").count, 4);
  EXPECT_EQ(decode<Sample>(R"({"c\u006Funt": 5})").count, 5);
  // count stays at 7, so a key that merely begins with a member's name does not set it.
  EXPECT_EQ(decode<Sample>(R"({"countx": 5})").count, 7);
  EXPECT_EQ(decode<Sample>(R"({"a_very_long_member_name_that_matches_nothing": 5})").count, 7);
}

// The expected member is compared in two masked words (names up to 15 characters) or byte by byte:
// a key that only starts like the expected name, or differs from it in case, is matched by the index.
struct LongNames {
  int big = 0;
  // At 24 characters this name is too long for the two-word comparison and takes the byte-by-byte
  // one.
  int aVeryLongFieldNameIndeed = 0;
  // Exactly 15 characters, the longest name that still fits the two-word comparison.
  int fifteenCharName = 0;
  int after = 0;
  template <class V>
  void fields(V& v) {
    v("big", big);
    v("aVeryLongFieldNameIndeed", aVeryLongFieldNameIndeed);
    v("fifteenCharName", fifteenCharName);
    v("after", after);
  }
};

TEST(JsonCodec, ExpectedMemberNamesMatchOnlyWhole) {
  // Returns the four members in declaration order, so one vector shows which keys matched and
  // which stayed at 0.
  auto in = [](const char* json) {
    LongNames n = decode<LongNames>(json);
    return std::vector<int>{n.big, n.aVeryLongFieldNameIndeed, n.fifteenCharName, n.after};
  };
  EXPECT_EQ(in(R"({"big":1,"aVeryLongFieldNameIndeed":2,"fifteenCharName":3,"after":4})"),
            (std::vector<int>{1, 2, 3, 4}));
  // Two keys are one character too long and two are one too short; none may match.
  EXPECT_EQ(in(R"({"bigX":1,"aVeryLongFieldNameIndeedX":2,"fifteenCharNam":3,"afte":4})"),
            (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(in(R"({"BIG":1,"averylongfieldnameindeed":2,"FifteenCharName":3,"AFTER":4})"),
            (std::vector<int>{1, 2, 3, 4}));
  // The members come in another order and the long one is missing, so only that one stays 0.
  EXPECT_EQ(in(R"({"after":4,"fifteenCharName":3,"big":1})"), (std::vector<int>{1, 0, 3, 4}));
}

// Plain scalars are read from their text without simdjson; the results must be simdjson's own.
TEST(JsonCodec, PlainScalarsReadAsSimdjsonReadsThem) {
  simdjson::ondemand::parser parser;
  // Has simdjson read the number as an array element to get the reference result. read has to run
  // in here, because the value points into text and doc, which are gone once the lambda returns.
  auto element = [&parser](const char* number, auto read) {
    simdjson::padded_string text(std::string("[") + number + "]");
    auto doc = parser.iterate(text);
    return read(doc.get_array().at(0).value());
  };
  // The list covers signed zero, exponents, values of 15 and more digits, and the largest float
  // written out in full.
  for (const char* number : {"0", "-0", "7", "12.5", "-7.25", "0.1", "0.000001", "3.14159265358979",
                             "123456789012345", "1234567890123456", "999999999999999.9", "1e3", "2.5E-3",
                             "340282346638528859811704183484516925440", "0.30000000000000004"}) {
    double expected = 0;
    ASSERT_EQ(element(number, [&](simdjson::ondemand::value v) { return v.get_double().get(expected); }),
              simdjson::SUCCESS)
        << number;
    // The same number is read twice, once followed by blanks and a comma and once directly by the
    // closing brace, so both ways a number can end are covered.
    Sample s = decodeMember(std::string("\"price\": ") + number + "  ,\"ratio\":" + number);
    EXPECT_EQ(s.price, static_cast<float>(expected)) << number;
    // -0 compares equal to 0, so the check above would not notice a lost sign.
    EXPECT_EQ(std::signbit(s.price), std::signbit(expected)) << number;
    EXPECT_EQ(s.ratio, expected) << number;
  }
  for (const char* number : {"0", "-0", "5", "-5", "123456789", "-123456789", "1234567890", "2147483647",
                             "-2147483648"}) {
    std::int64_t expected = 0;
    ASSERT_EQ(element(number, [&](simdjson::ondemand::value v) { return v.get_int64().get(expected); }),
              simdjson::SUCCESS)
        << number;
    EXPECT_EQ(decodeMember(std::string("\"count\":") + number + " ").count, expected) << number;
  }
  // None of these is a JSON number, and both the integer and the float reader must refuse them,
  // although a lenient parser could take a value from "012" or "1.".
  for (const char* bad : {"012", "-", "1.", ".5", "-01", "1x"}) {
    EXPECT_THROW(decodeMember(std::string("\"count\":") + bad), DecodeError) << bad;
    EXPECT_THROW(decodeMember(std::string("\"price\":") + bad), DecodeError) << bad;
  }
  EXPECT_THROW(decodeMember("\"count\":2147483648"), DecodeError);
  struct Case {
    const char* json;
    std::string name;
  };
  // The backslash comes after seven plain characters in one text and after eight in the next, and
  // at the very start in another; the last text has no escape and is longer than 32 bytes.
  for (const Case& c : std::vector<Case>{
           {R"("name":"plain")", "plain"},
           {R"("name" : "blanks after"   )", "blanks after"},
           {R"("name":"")", ""},
           {R"("name":"abcdefg\"h")", "abcdefg\"h"},
           {R"("name":"abcdefgh\nij")", "abcdefgh\nij"},
           {R"("name":"\u00e9t\u00e9")", "\xc3\xa9t\xc3\xa9"},
           {R"("name":"a longer text of more than thirty-two bytes, no escapes")",
            "a longer text of more than thirty-two bytes, no escapes"},
       }) {
    EXPECT_EQ(decodeMember(c.json).name, c.name) << c.json;
  }
}

// Rows held by reference are built without a blanket zero fill only when their constructor gives
// every member a value; a member without initializer keeps the zero fill.
struct Uninitialized {
  // Default construction gives this member no value, which alone keeps the record from counting as
  // fully initialized.
  int count;
  std::string name;
};
struct Initialized {
  int count = 0;
  std::string name;
  DateTime at;
  std::optional<float> maybe;
};
#if defined(__GNUC__) && !defined(__clang__)
// GCC copies std::string in a constant expression; clang 14 with this standard library does not, and
// there every row is value-initialized.
static_assert(detail::InitializesAllMembers<Initialized>);
// An initializer other than zero qualifies too: Sample starts with 7 and "default".
static_assert(detail::InitializesAllMembers<Sample>);
#endif
// These two checks stand outside the guard because they expect false, which also holds where no
// row type qualifies.
static_assert(!detail::InitializesAllMembers<Uninitialized>);
static_assert(!detail::InitializesAllMembers<Page>);  // a shared pointer is not constant

TEST(JsonCodec, RowsMissingEveryMemberKeepTheirInitializers) {
  // The first row has no members at all, so its 7 and "default" can only come from the
  // initializers; zeroing the row after construction would lose them.
  auto rows = decode<std::vector<Ref<Sample>>>(R"([{}, {"count": 1}])");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->count, 7);
  EXPECT_EQ(rows[0]->name, "default");
  EXPECT_EQ(rows[0]->price, 0.0f);
  EXPECT_FALSE(rows[0]->maybe.has_value());
  EXPECT_EQ(rows[1]->count, 1);
}

TEST(JsonCodec, LongListsKeepEveryRowInOrderAndRowsOutliveTheirList) {
  // Rows are made in shared blocks of growing size: 100 rows with nulls among them cross several.
  std::vector<std::string> rowTexts;
  for (int i = 0; i < 100; ++i) {
    // Rows 3, 10, 17 and so on up to 94 are null, 14 of the 100. The doubled braces are fmt's
    // escape for literal ones, and {0} is used twice for the same index.
    rowTexts.push_back(i % 7 == 3 ? "null"
                                  : fmt::format(R"({{"count":{0},"name":"row number {0} of the list"}})", i));
  }
  const std::string json = fmt::format("[{}]", fmt::join(rowTexts, ","));
  Ref<Sample> kept;
  {
    auto rows = decode<std::vector<Ref<Sample>>>(json);
    ASSERT_EQ(rows.size(), 100u);
    for (int i = 0; i < 100; ++i) {
      if (i % 7 == 3) {
        EXPECT_EQ(rows[i], nullptr) << i;
        continue;
      }
      ASSERT_NE(rows[i], nullptr) << i;
      EXPECT_EQ(rows[i]->count, i);
      EXPECT_EQ(rows[i]->name, "row number " + std::to_string(i) + " of the list");
      EXPECT_EQ(rows[i]->maybe, std::nullopt);
    }
    // 90 and 91 leave remainders 6 and 0 by 7, so both are real rows and safe to dereference.
    kept = rows[90];
    rows[91]->count = -1;  // a row is its own record, apart from its neighbours
    EXPECT_EQ(rows[90]->count, 90);
  }
  // The vector has been destroyed by now, so kept alone must hold the row's memory; reading the
  // name as well shows that its text is still intact.
  EXPECT_EQ(kept->count, 90);
  EXPECT_EQ(kept->name, "row number 90 of the list");
}

TEST(JsonCodec, MembersInAnyOrderAndRepeated) {
  Sample s = decode<Sample>(R"({"color": 1, "name": "n", "x": 0, "count": 1, "price": 2, "count": 3})");
  EXPECT_EQ(s.count, 3);  // the last of two wins
  EXPECT_EQ(s.name, "n");
  EXPECT_FLOAT_EQ(s.price, 2.0f);
  EXPECT_EQ(s.color, Color::Green);
}

TEST(JsonCodec, EnvelopeMembersMatchInAnyLetterCase) {
  // The three bodies differ only in letter case, down to the payload's own "price".
  const char* bodies[] = {
      R"({"success":1,"code":0,"message":"ok","data":{"price":3}})",
      R"({"Success":1,"Code":0,"Message":"ok","Data":{"PRICE":3}})",
      R"({"SUCCESS":1,"CODE":0,"MESSAGE":"ok","DATA":{"Price":3}})",
  };
  for (const char* body : bodies) {
    auto r = decode<HttpTransportResponse<Row>>(body);
    EXPECT_EQ(r.Success, 1) << body;
    EXPECT_EQ(r.Message, "ok");
    ASSERT_TRUE(r.Data) << body;
    EXPECT_EQ(r.Data->price, 3);
  }
  auto failure = decode<HttpTransportResponse<Row>>(R"({"success":0,"code":401,"message":"Unauthorized","data":null})");
  EXPECT_EQ(failure.Code, 401);
  EXPECT_FALSE(failure.Data);
  // An envelope without members decodes without error, and Success is then 0.
  EXPECT_EQ(decode<HttpTransportResponse<Row>>("{}").Success, 0);
  // A null element keeps its place as an empty reference, so the size is 2 and not 1.
  auto list = decode<HttpTransportResponse<std::vector<Ref<Row>>>>(R"({"success":1,"data":[{"price":1},null]})");
  ASSERT_TRUE(list.Data);
  ASSERT_EQ(list.Data->size(), 2u);
  EXPECT_EQ((*list.Data)[0]->price, 1);
  EXPECT_FALSE((*list.Data)[1]);
}

TEST(JsonCodec, RootScalarsAndLists) {
  EXPECT_EQ(decode<int>(" 42 "), 42);
  EXPECT_EQ(decode<std::string>(R"("hi")"), "hi");
  EXPECT_FALSE(decode<Ref<Row>>("null"));
  EXPECT_EQ(decode<std::vector<int>>("[1, 2, 3]"), (std::vector<int>{1, 2, 3}));
  // The root value has to be the whole input apart from blanks, so a second value is an error.
  EXPECT_THROW(decode<int>("42 43"), DecodeError);
  EXPECT_THROW(decode<Row>("[]"), DecodeError);
}

TEST(JsonCodec, EncodeWritesEveryFieldAndReadsBack) {
  Sample s;
  s.count = -5;
  s.price = 0.1f;
  s.name = "tab\there";
  s.maybe = 0;
  s.at = DateTime::fromText("2024-05-01 08:30:00+07:00");
  s.any = RawJson{R"({"k":[1]})"};
  s.color = Color::Green;
  std::string json = encode(s);
  // Fields that were never set are written too, with null for the empty optional. The enumeration
  // goes out as its number and not its name, and the float as 0.1 without the digits a wider type
  // would show.
  EXPECT_EQ(json,
            R"({"count":-5,"big":0,"price":0.1,"ratio":0,"flag":false,"name":"tab\there","maybe":0,)"
            R"("maybeFloat":null,"at":"2024-05-01 08:30:00+07:00","any":{"k":[1]},"token":0,"color":1})");
  // The records are compared by encoding again, since Sample has no equality operator; equal text
  // means that every encoded field survived.
  Sample back = decode<Sample>(json);
  EXPECT_EQ(encode(back), json);
  EXPECT_EQ(back.price, 0.1f);
}

TEST(JsonCodec, EmptyListsAndNullReferencesEncode) {
  EXPECT_EQ(encode(std::vector<Ref<Row>>{}), "[]");
  EXPECT_EQ(encode(Page{}), R"({"list":null})");
  EXPECT_EQ(encode(Ref<Row>{}), "null");
}

TEST(JsonCodec, DeepNestingIsAnErrorNotACrash) {
  // The brackets are balanced, so the text is well-formed and only its depth of 5000 arrays can be
  // the reason for the error.
  std::string deep = R"({"x":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
  EXPECT_THROW(decode<Sample>(deep), DecodeError);
}

// Has one member to hide and one to show. fields passes both in the same way and marks neither as
// secret.
struct Login {
  std::string accessToken = "abc";
  std::string user = "ann";
  template <class V>
  void fields(V& v) {
    v("accessToken", accessToken);
    v("user", user);
  }
};

TEST(JsonCodec, EncodeForLogHidesSecrets) {
  // The key stays and only its value is replaced, so the log still shows that a token was present.
  EXPECT_EQ(encodeForLog(Login{}), R"({"accessToken":"***","user":"ann"})");
}

}  // namespace
}  // namespace ff::json

namespace ff::json {
namespace {

// A float written in its shortest form reads back as the same float, the largest one included.
TEST(JsonCodec, TheShortestTextOfEveryFloatReadsBackAsThatFloat) {
  // The shortest text for the largest float is 3.4028235e+38, slightly above its exact value of
  // about 3.40282347e+38. A range check made on the double before rounding to float would
  // therefore refuse the codec's own output.
  for (float value : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::min(), 1234.5f, 0.1f}) {
    Sample sample;
    sample.price = value;
    EXPECT_EQ(decode<Sample>(encode(sample)).price, value) << encode(sample);
  }
}

}  // namespace
}  // namespace ff::json
