/*
 * Cuts a command line into words in one left-to-right pass, stopping at the first quoting mistake
 * with a message in `error`.
 */
#include "automation/CommandLine.hpp"

namespace ff::automation {

std::optional<std::vector<std::string>> CommandLine::split(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string word;
    // Quotes count only at the start of a word: a"b stays three plain characters, while "" gives
    // an empty word.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Inside quotes "a\"b" yields a"b; a backslash before any other character, or at the end
        // of the line, is refused.
        if (c == '\\') {
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            error = "only \\\" and \\\\ may follow a backslash in quotes";
            return std::nullopt;
          }
          word.push_back(line[i++]);
          continue;
        }
        word.push_back(c);
      }
      if (!closed) {
        error = "unterminated quote";
        return std::nullopt;
      }
      // Text glued to a closing quote, as in "a"b, is an error, not a joined word.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        error = "a closing quote must end its word";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.push_back(line[i++]);
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace ff::automation
