/*
 * Writes a JSON string literal in one pass over the text. The loop alternates between copying a
 * run of plain ASCII in bulk and handling the one byte or UTF-8 sequence that ended the run.
 */
#include "text/JsonString.hpp"

#include "text/Utf8.hpp"

namespace ff::text {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Bytes from 0x80 up stop the run not to be escaped but to be checked as UTF-8 before they are
// copied.
bool needsCare(unsigned char c) { return c < 0x20 || c == '"' || c == '\\' || c >= 0x80; }

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    // Copy the longest run that needs no escaping in one go.
    std::size_t run = i;
    while (run < text.size() && !needsCare(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text.data() + i, run - i);
    i = run;
    // The run may have reached the end of the text, and then there is no byte left to look at.
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8::sequenceLength(text, i);
      if (length == 0) {
        out.append("\xEF\xBF\xBD");  // U+FFFD for a byte that starts no well-formed sequence
        // Only the one bad byte is skipped, so a well-formed sequence right after it is kept.
        i += 1;
      } else {
        out.append(text.data() + i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        out.append("\\u00");
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
    ++i;
  }
  out.push_back('"');
}

}  // namespace ff::text
