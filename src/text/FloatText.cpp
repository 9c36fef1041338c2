#include "text/FloatText.hpp"

#include <charconv>

namespace ff::text {
namespace {

// Large enough for the longest shortest form of a double ("-2.2250738585072014e-308").
constexpr std::size_t kBuffer = 32;

template <class F>
void appendShortest(std::string& out, F value) {
  char buffer[kBuffer];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

void appendFloatText(std::string& out, float value, WholeForm whole) {
  const std::size_t start = out.size();
  appendShortest(out, value);
  // Text with a point, an exponent or a "nan" / "inf" already reads back as a real.
  if (whole == WholeForm::WithPoint && out.find_first_of(".eEni", start) == std::string::npos) out += ".0";
}

void appendFloatText(std::string& out, double value) { appendShortest(out, value); }

std::string floatText(float value, WholeForm whole) {
  std::string out;
  appendFloatText(out, value, whole);
  return out;
}

}  // namespace ff::text
