/*
 * Checks how DateTime and BigInteger turn wire text into values and back. DateTime text in an
 * accepted ISO form yields a UTC instant beside its unchanged source text, while other text is
 * kept but yields no instant. BigInteger reduces accepted digits to one canonical spelling. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "models/WireTypes.hpp"

namespace ff {
namespace {

using namespace std::chrono;

TEST(DateTime, IsoFormsParseAndGiveBackTheirExactText) {
  struct Case {
    const char* text;
    sys_time<microseconds> utc;
  };
  // Offsets are subtracted to reach UTC: 08:30 at +07:00 is 01:30, and 08:30 at -01:30 is 10:00.
  // Digits past the sixth are cut, so .123456789 becomes 123456us. Second 60 rolls over into the
  // next day.
  const Case cases[] = {
      {"2024-05-01T08:30:00.000Z", sys_days{2024y / 5 / 1} + 8h + 30min},
      {"2024-02-29T23:59:60.999Z", sys_days{2024y / 2 / 29} + 23h + 59min + 60s + 999ms},
      {"9999-12-31T00:00:00.001Z", sys_days{9999y / 12 / 31} + 1ms},
      {"2024-05-01T08:30:00.0001", sys_days{2024y / 5 / 1} + 8h + 30min + 100us},  // 24 characters, not the server's
      {"2024-05-01T08:30:00Z", sys_days{2024y / 5 / 1} + 8h + 30min},
      {"2024-05-01 08:30:00", sys_days{2024y / 5 / 1} + 8h + 30min},
      {"2024-05-01T08:30:00.123456789+07:00", sys_days{2024y / 5 / 1} + 1h + 30min + 123456us},
      {"2024-05-01T08:30:00.5-01:30", sys_days{2024y / 5 / 1} + 10h + 500ms},
      {"2024-02-29", sys_days{2024y / 2 / 29}},
  };
  for (const auto& c : cases) {
    DateTime d = DateTime::fromText(c.text);
    ASSERT_TRUE(d.isIso()) << c.text;
    // Text rebuilt from the instant would lose the offset and the last three of nine fraction
    // digits.
    EXPECT_EQ(d.text(), c.text);
    EXPECT_EQ(d.time(), c.utc) << c.text;
  }
}

TEST(DateTime, OtherTextIsKeptAsText) {
  // A fraction takes one to nine digits and an offset needs its colon. The last literal is split
  // because \xff would otherwise swallow the digits after it.
  for (const char* text : {"", "yesterday", "2023-02-29", "2024-13-01T00:00:00Z", "2024-05-01T24:00:00Z",
                           "2024-05-01T08:30", "2024-05-01T08:30:00.Z", "2024-05-01T08:30:00+0700",
                           "2024-05-01T08:30:00.1234567890Z", "1714552200", "2024-05-01t08:30:00z",
                           "2024-0A-01T00:00:00.000Z", "2023-02-29T00:00:00.000Z", "2024-05-01T08:60:00.000Z",
                           // the server's form with one character off, where a digit or a separator stands
                           "2024-05-01T08:30:00.00:Z", "2024-05-01T08:30:00.00/Z", "2024-05-01T08:30:00.00\xfaZ",
                           "2024-05-01T08:30:00,000Z", "2024/05-01T08:30:00.000Z", "2024-05-01T08:30:00.000z",
                           "\xff" "024-05-01T08:30:00.000Z"}) {
    DateTime d = DateTime::fromText(text);
    EXPECT_FALSE(d.isIso()) << text;
    EXPECT_EQ(d.text(), text);
    EXPECT_EQ(d.time(), std::nullopt);
  }
  EXPECT_TRUE(DateTime{}.empty());
  EXPECT_FALSE(DateTime::fromText("x").empty());
}

TEST(DateTime, FromTimeWritesUtcMicroseconds) {
  DateTime d = DateTime::fromTime(sys_days{2024y / 5 / 1} + 8h + 30min + 5us);
  EXPECT_EQ(d.text(), "2024-05-01T08:30:00.000005Z");
  EXPECT_EQ(DateTime::fromText(d.text()), d);
}

TEST(BigInteger, ParsesCanonicalDecimalDigits) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Minus zero loses its sign, and the 30-digit case is beyond 64 bits.
  const Case cases[] = {{"0", "0"},         {"-0", "0"},       {"007", "7"},
                        {" +42 ", "42"},    {"-12", "-12"},    {"123456789012345678901234567890", "123456789012345678901234567890"}};
  for (const auto& c : cases) {
    auto big = BigInteger::parse(c.in);
    ASSERT_TRUE(big) << c.in;
    EXPECT_EQ(big->toString(), c.out);
  }
  for (const char* bad : {"", "-", "1.5", "1e3", "12a", "0x10"}) EXPECT_FALSE(BigInteger::parse(bad)) << bad;
  EXPECT_EQ(BigInteger(-9).toString(), "-9");
  EXPECT_EQ(BigInteger().toString(), "0");
}

}  // namespace
}  // namespace ff
