#include "http/BodyParser.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {

constexpr int kMaxDepth = 64;

struct Failure {
  std::string message;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  BodyParser::Result run() {
    BodyParser::Result result;
    try {
      skipSpace();
      if (consumeWord("null")) {
        expectEnd();
        return result;
      }
      if (peek() != '{') fail("the body must be a JSON object or null");
      ++pos_;
      skipSpace();
      if (peek() == '}') {
        ++pos_;
      } else {
        while (true) {
          skipSpace();
          if (peek() != '"') fail("expected a member name");
          std::string name = readString();
          skipSpace();
          if (peek() != ':') fail("expected ':' after a member name");
          ++pos_;
          skipSpace();
          BodyValue value = readValue();
          if (!result.members.emplace(name, std::move(value)).second) {
            fail(fmt::format("the member \"{}\" appears twice", name));
          }
          skipSpace();
          if (peek() == ',') {
            ++pos_;
            continue;
          }
          if (peek() == '}') {
            ++pos_;
            break;
          }
          fail("expected ',' or '}'");
        }
      }
      expectEnd();
    } catch (const Failure& failure) {
      result.members.clear();
      result.error = failure.message;
    }
    return result;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw Failure{fmt::format("The request body is not valid JSON at byte {}: {}", pos_, why)};
  }

  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool atEnd() const { return pos_ >= text_.size(); }

  void skipSpace() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos_;
  }

  void expectEnd() {
    skipSpace();
    if (!atEnd()) fail("unexpected text after the end");
  }

  bool consumeWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  BodyValue readValue() {
    BodyValue value;
    const char c = peek();
    if (c == '"') {
      value.kind = BodyValue::Kind::String;
      value.text = readString();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      value.kind = BodyValue::Kind::Number;
      value.text = readNumber();
    } else if (consumeWord("true")) {
      value.kind = BodyValue::Kind::Bool;
      value.boolean = true;
    } else if (consumeWord("false")) {
      value.kind = BodyValue::Kind::Bool;
    } else if (consumeWord("null")) {
      value.kind = BodyValue::Kind::Null;
    } else if (c == '{' || c == '[') {
      value.kind = BodyValue::Kind::Nested;
      skipNested();
    } else {
      fail("expected a value");
    }
    return value;
  }

  // Walks over an object or array without keeping it; depth is counted, not recursed.
  void skipNested() {
    std::string open;
    do {
      const char c = peek();
      if (c == '{' || c == '[') {
        if (open.size() >= kMaxDepth) fail("nested too deeply");
        open += c;
        ++pos_;
      } else if (c == '}' || c == ']') {
        if (open.empty() || (c == '}') != (open.back() == '{')) fail("mismatched bracket");
        open.pop_back();
        ++pos_;
      } else if (c == '"') {
        readString();
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        readNumber();
      } else if (c == ',' || c == ':' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++pos_;
      } else if (!(consumeWord("true") || consumeWord("false") || consumeWord("null"))) {
        fail("expected a value");
      }
    } while (!open.empty());
  }

  std::string readNumber() {
    const std::size_t start = pos_;
    if (peek() == '-') ++pos_;
    if (peek() == '0') {
      ++pos_;
    } else if (peek() >= '1' && peek() <= '9') {
      while (peek() >= '0' && peek() <= '9') ++pos_;
    } else {
      fail("a number needs digits");
    }
    if (peek() == '.') {
      ++pos_;
      if (!(peek() >= '0' && peek() <= '9')) fail("a fraction needs digits");
      while (peek() >= '0' && peek() <= '9') ++pos_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!(peek() >= '0' && peek() <= '9')) fail("an exponent needs digits");
      while (peek() >= '0' && peek() <= '9') ++pos_;
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  unsigned readHex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = peek();
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        fail("bad \\u escape");
      }
      ++pos_;
    }
    return value;
  }

  static void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  std::string readString() {
    ++pos_;  // the opening quote
    std::string out;
    while (true) {
      if (atEnd()) fail("unterminated string");
      const char c = text_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (atEnd()) fail("unterminated escape");
      const char e = text_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          char32_t code = readHex4();
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (!consumeWord("\\u")) fail("a lone surrogate in \\u escapes");
            const unsigned low = readHex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("a lone surrogate in \\u escapes");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            fail("a lone surrogate in \\u escapes");
          }
          appendUtf8(out, code);
          break;
        }
        default:
          fail("unknown escape");
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

BodyParser::Result BodyParser::parse(std::string_view body) { return Reader(body).run(); }

}  // namespace ff::server
