/*
 * Masks the values of secret members in a single pass from left to right, without parsing the text
 * as JSON. redactSecrets() copies bytes until it meets a quote, takes the whole string with
 * stringEnd(), and treats it as a key if a ':' follows. keyName() and isSecretName() then judge
 * the key, and valueEnd() tells how much text the mask replaces. The position is the only state of
 * the scan, so malformed text is still walked to its end.
 */
#include "json/Redact.hpp"

namespace ff::json {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Index just past the string token that starts at `start` (a quote); text.size() if it never closes.
std::size_t stringEnd(std::string_view text, std::size_t start) {
  for (std::size_t i = start + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Skips the escaped character, so the quote in \" does not close the string.
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return text.size();
}

// Index just past the value that starts at `start`: a string, a nested object or array (brackets
// counted outside strings), or a bare token.
std::size_t valueEnd(std::string_view text, std::size_t start) {
  if (start >= text.size()) return start;
  char c = text[start];
  if (c == '"') return stringEnd(text, start);
  if (c == '{' || c == '[') {
    // Only the depth is counted, not which kind of bracket closes which: [{"a":1}] goes 1, 2, 1, 0
    // and ends just past the last bracket.
    int depth = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
      char d = text[i];
      if (d == '"') {
        // One less than the end, because the loop's own ++i then lands just past the closing
        // quote.
        i = stringEnd(text, i) - 1;
      } else if (d == '{' || d == '[') {
        ++depth;
      } else if (d == '}' || d == ']') {
        if (--depth == 0) return i + 1;
      }
    }
    return text.size();
  }
  std::size_t i = start;
  while (i < text.size() && !isBlank(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
  return i;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The name inside a key token (without quotes), with escapes of ASCII characters resolved.
std::string keyName(std::string_view token) {
  std::string name;
  for (std::size_t i = 0; i < token.size(); ++i) {
    char c = token[i];
    if (c != '\\' || i + 1 >= token.size()) {
      name.push_back(c);
      continue;
    }
    char e = token[++i];
    if (e == 'u' && i + 4 < token.size()) {
      int code = 0;
      bool ok = true;
      for (std::size_t k = 1; k <= 4 && ok; ++k) {
        int h = hexValue(token[i + k]);
        ok = h >= 0;
        code = code * 16 + h;
      }
      if (ok && code < 0x80) {
        name.push_back(static_cast<char>(code));
        i += 4;
        continue;
      }
    }
    name.push_back(e);
  }
  return name;
}

}  // namespace

bool isSecretName(std::string_view memberName) {
  std::string n;
  n.reserve(memberName.size());
  for (char c : memberName) {
    if (c == '_' || c == '-') continue;
    n.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c);
  }
  // The size test comes first, since the subtraction would wrap around for a name shorter than the
  // suffix.
  auto endsWith = [&](std::string_view s) { return n.size() >= s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0; };
  auto contains = [&](std::string_view s) { return n.find(s) != std::string::npos; };
  return endsWith("token") || contains("password") || contains("passwd") || contains("secret") ||
         n == "authorization";
}

std::string redactSecrets(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  std::size_t i = 0;
  while (i < body.size()) {
    if (body[i] != '"') {
      out.push_back(body[i++]);
      continue;
    }
    std::size_t end = stringEnd(body, i);
    std::size_t after = end;
    while (after < body.size() && isBlank(body[after])) ++after;
    // A string that never closes ends at body.size(), so no ':' can follow it and it is copied as
    // plain text.
    bool isKey = after < body.size() && body[after] == ':' && end - i >= 2;
    if (!isKey || !isSecretName(keyName(body.substr(i + 1, end - i - 2)))) {
      out.append(body.substr(i, end - i));
      i = end;
      continue;
    }
    std::size_t value = after + 1;
    while (value < body.size() && isBlank(body[value])) ++value;
    out.append(body.substr(i, value - i));
    // A value cut off in the middle runs to the end of the body and is masked whole. With no value
    // at all, as in {"token":}, no mask is written.
    std::size_t valueStop = valueEnd(body, value);
    if (valueStop > value) out.append("\"***\"");
    i = valueStop;
  }
  return out;
}

}  // namespace ff::json
