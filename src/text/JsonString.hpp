#pragma once

#include <string>
#include <string_view>

namespace ff::text {

// Appends `text` as a JSON string literal, quotes included. Quotes, backslashes and control
// characters are escaped (\n, \r, \t, \b, \f by name, the others as \u00XX); bytes that are not
// well-formed UTF-8 become U+FFFD, so the output is always valid JSON.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace ff::text
