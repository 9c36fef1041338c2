/*
 * Percent-encodes text through a 256-entry table for each style, built at compile time, that says
 * what to do with a byte. percentEncode() picks the table and the matching hex digits once and
 * then treats each byte on its own, so a character of several bytes becomes several escapes.
 */
#include "text/PercentEncoding.hpp"

#include <array>

namespace ff::text {
namespace {

// For each byte: 0 copies it, 1 writes "%XX", 2 writes "+".
using ByteTable = std::array<unsigned char, 256>;
constexpr unsigned char kCopy = 0, kEscape = 1, kPlus = 2;

constexpr ByteTable queryValueTable() {
  ByteTable table{};
  for (int b = 0; b < 256; ++b) table[b] = (b < 32 || b > 126) ? kEscape : kCopy;
  // Of the ASCII punctuation this leaves ( ) * - . _ and ~ to be copied.
  for (char c : std::string_view("@&;:<>=?\"'/\\!#%+$,{}|^[]`")) table[static_cast<unsigned char>(c)] = kEscape;
  // The loop above marked the space (32) as a plain copy, so its own rule has to come after it.
  table[' '] = kPlus;
  return table;
}

// Starts from what may stay and escapes the rest, so a space becomes "%20" here and not "+".
constexpr ByteTable pathSegmentTable() {
  ByteTable table{};
  for (int b = 0; b < 256; ++b) {
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                       b == '.' || b == '_' || b == '~';
    table[b] = plain ? kCopy : kEscape;
  }
  return table;
}

constexpr ByteTable kQueryValue = queryValueTable();
constexpr ByteTable kPathSegment = pathSegmentTable();

}  // namespace

std::string percentEncode(std::string_view text, PercentStyle style) {
  const ByteTable& table = style == PercentStyle::QueryValue ? kQueryValue : kPathSegment;
  const char* hex = style == PercentStyle::QueryValue ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (table[byte]) {
      case kCopy: out += c; break;
      case kPlus: out += '+'; break;
      // The high half of the byte comes first: 0xC3 becomes "%c3" in a query value and "%C3" in a
      // path segment.
      default:
        out += '%';
        out += hex[byte >> 4];
        out += hex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace ff::text
