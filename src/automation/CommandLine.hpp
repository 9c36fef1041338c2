#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ff::automation {

// Splits one driver command into words: separated by spaces or tabs; a word may be
// double-quoted, with \" and \\ as the only escapes inside quotes.
class CommandLine {
 public:
  // The words, or nothing with `error` set (an unterminated quote, an unknown escape).
  static std::optional<std::vector<std::string>> split(std::string_view line, std::string& error);
};

}  // namespace ff::automation
