#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ff::server {

// One member of a request body. Numbers keep their exact text, so a token id of any size
// survives; nested objects and arrays are recognised but never used as parameters.
struct BodyValue {
  enum class Kind { Null, Bool, Number, String, Nested };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;  // the number's digits or the decoded string
};

// Reads the body the client sends: one flat JSON object (the parameter map) or the literal null.
// Anything else is refused with a message that says where the body went wrong.
class BodyParser {
 public:
  struct Result {
    std::map<std::string, BodyValue, std::less<>> members;
    std::string error;  // empty on success
  };

  static Result parse(std::string_view body);
};

}  // namespace ff::server
