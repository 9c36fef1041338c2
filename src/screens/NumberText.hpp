#pragma once

#include "text/FloatText.hpp"

#include <string>

namespace ff::screens {

// A real number as the game shows it: the shortest decimal text that reads back as the same
// 32-bit float, "." as the separator, no grouping (1234.5, 10, 2.5).
inline std::string realText(float value) { return text::floatText(value); }

}  // namespace ff::screens
