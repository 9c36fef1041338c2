/*
 * Pins the text form of floating-point numbers: the fewest digits that still read back as the same
 * value, with an optional ".0" for whole numbers. Floats are checked in both forms and parsed
 * back, while doubles go through the appending function.
 */
#include "text/FloatText.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace ff::text {
namespace {

TEST(FloatText, ShortestTextThatReadsBackAsTheSameFloat) {
  struct Case {
    float in;
    const char* plain;
    const char* withPoint;
  };
  const Case cases[] = {
      {1234.5f, "1234.5", "1234.5"},
      {10.0f, "10", "10.0"},
      {2.5f, "2.5", "2.5"},
      {0.1f, "0.1", "0.1"},
      {-3.0f, "-3", "-3.0"},
      {-0.0f, "-0", "-0.0"},
      {1e-7f, "1e-07", "1e-07"},
      {1e30f, "1e+30", "1e+30"},
      {16777216.0f, "16777216", "16777216.0"},
      {std::numeric_limits<float>::max(), "3.4028235e+38", "3.4028235e+38"},
      {std::numeric_limits<float>::infinity(), "inf", "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf", "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(floatText(c.in), c.plain);
    EXPECT_EQ(floatText(c.in, WholeForm::WithPoint), c.withPoint);
    // -0 and 0 compare equal, so the sign of "-0" is held only by the text comparisons above.
    EXPECT_EQ(std::strtof(c.plain, nullptr), c.in) << c.plain << " reads back";
  }
  // Kept out of the table because NaN is unequal even to itself, so the read-back check could not
  // pass.
  EXPECT_EQ(floatText(std::numeric_limits<float>::quiet_NaN(), WholeForm::WithPoint), "nan");
}

TEST(FloatText, AppendsDoublesInTheirOwnShortestForm) {
  std::string out = "x=";
  appendFloatText(out, 0.1);
  appendFloatText(out, 0.1f);  // the float nearest 0.1 has the same shortest text
  EXPECT_EQ(out, "x=0.10.1");
  out.clear();
  // Widening keeps the float's exact value, which is not the double nearest 0.1, so 17 significant
  // digits are now needed to tell them apart.
  appendFloatText(out, static_cast<double>(0.1f));
  EXPECT_EQ(out, "0.10000000149011612");
  out.clear();
  appendFloatText(out, -std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(out, "-5e-324");
}

}  // namespace
}  // namespace ff::text
