#pragma once

#include <string>

namespace ff::text {

// How a real number whose shortest text is a whole number is written.
enum class WholeForm {
  Plain,      // "10", as the game shows balances and as JSON numbers are written
  WithPoint,  // "10.0", for a store that must read it back as a real and not as a whole number
};

// Appends the shortest decimal text that reads back as the same value (std::to_chars): "." as the
// separator, no grouping, an exponent where that is shorter (1234.5, 10, 2.5, 1e-07). NaN and the
// infinities come out as "nan", "inf" and "-inf"; a JSON writer checks for them first.
void appendFloatText(std::string& out, float value, WholeForm whole = WholeForm::Plain);
void appendFloatText(std::string& out, double value);

// The same, as a new string.
std::string floatText(float value, WholeForm whole = WholeForm::Plain);

}  // namespace ff::text
