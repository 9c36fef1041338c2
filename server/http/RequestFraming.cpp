/*
 * Looks for the blank line that ends the head, walks the header lines for those that decide how
 * the body is sent, then compares the bytes after the head with the stated length. It keeps no
 * state, so each call starts again from the first byte. Whatever it cannot judge is Ready, which
 * leaves the verdict to the parser.
 */
#include "http/RequestFraming.hpp"

#include <cctype>
#include <charconv>
#include <optional>

namespace ff::server {

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Header names ignore case. The casts matter because tolower is undefined for negative char
// values.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

RequestFraming::State RequestFraming::inspect(std::string_view bytes, std::size_t maxHeadBytes,
                                              std::size_t maxGatheredBody) {
  const std::size_t end = bytes.find("\r\n\r\n");
  if (end == std::string_view::npos) return bytes.size() > maxHeadBytes ? State::TooLarge : State::Partial;
  if (end + 4 > maxHeadBytes) return State::TooLarge;

  // Keeps the line break of the last header, so each line ends in one and the search in the loop
  // always finds it. A head with only a request line becomes empty below and skips the loop.
  std::string_view head = bytes.substr(0, end + 2);
  head.remove_prefix(head.find("\r\n") + 2);  // the request line
  std::optional<std::size_t> bodyLength;
  while (!head.empty()) {
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    head.remove_prefix(lineEnd + 2);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return State::Ready;  // the parser refuses it
    const std::string_view name = trim(line.substr(0, colon));
    const std::string_view value = trim(line.substr(colon + 1));
    if (sameName(name, "Transfer-Encoding") || sameName(name, "Expect")) return State::Ready;
    if (sameName(name, "Content-Length")) {
      if (bodyLength) return State::Ready;  // given twice: the parser decides
      std::size_t length = 0;
      const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), length);
      // Catches an empty value, a sign, an overflow and trailing text: "12abc" stops at the "a".
      if (error != std::errc() || rest != value.data() + value.size()) return State::Ready;
      if (length > maxGatheredBody) return State::Ready;
      bodyLength = length;
    }
  }
  // No Content-Length counts as 0. With a head of 100 bytes and a length of 50, 149 bytes are
  // Partial and 150 are Ready; more than that belongs to the next request.
  return bytes.size() - (end + 4) >= bodyLength.value_or(0) ? State::Ready : State::Partial;
}

}  // namespace ff::server
