/*
 * Compares the two percent-encoding styles byte by byte; they differ in the punctuation they keep,
 * the form of a space and the letter case of the hex digits.
 */
#include "text/PercentEncoding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ff::text {
namespace {

TEST(PercentEncoding, QueryValuesKeepTheServersReservedSetAndLowerCaseHex) {
  struct Case {
    std::string in;
    std::string out;
  };
  // A space becomes "+", so a real plus sign has to become "%2b" or the two could not be told
  // apart when decoded.
  const Case cases[] = {
      {"", ""},
      {"plain-_.*~()", "plain-_.*~()"},
      {"a b&c", "a+b%26c"},
      {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {std::string("\0\x1f\x7f", 3), "%00%1f%7f"},
      {"caf\xC3\xA9", "caf%c3%a9"},
  };
  for (const auto& c : cases) EXPECT_EQ(percentEncode(c.in, PercentStyle::QueryValue), c.out) << c.in;
}

TEST(PercentEncoding, PathSegmentsKeepOnlyUnreservedBytes) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Here a space is "%20", and "*", "(" and ")" are encoded too. Slashes become "%2F", so
  // "../../auth/login" stays one segment although its dots are kept. Bytes that are not valid
  // UTF-8, such as 0xFF, are encoded like others.
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"../../auth/login?x=1#y z", "..%2F..%2Fauth%2Flogin%3Fx%3D1%23y%20z"},
      {"a+b*c(d)", "a%2Bb%2Ac%28d%29"},
      {"caf\xC3\xA9\xFF", "caf%C3%A9%FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(percentEncode(c.in, PercentStyle::PathSegment), c.out) << c.in;
}

}  // namespace
}  // namespace ff::text
